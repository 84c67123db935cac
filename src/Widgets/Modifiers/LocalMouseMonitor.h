#pragma once

#include "Platform/MouseMonitor.h"

#include <QObject>

// The mouse monitor of this program's own windows: an application event filter that sees every mouse
// press, release, move and drag once (as its window receives it) and hands it on unchanged.
class LocalMouseMonitor : public QObject, public MouseMonitor
{
    Q_OBJECT
public:
    static LocalMouseMonitor &shared();

protected:
    void wantedChanged(EventMask wanted) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LocalMouseMonitor() = default;
    bool m_installed = false;
};
