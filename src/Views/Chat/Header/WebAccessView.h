#pragma once

#include "Models/Chat/WebAccessViewModel.h"

#include <QWidget>

class ToggleSwitch;

// The "Web Access" row: the web-search image, the text and a switch over the stored "AutoSearch" flag
// (model()). The row reads the flag again when shown and whenever it is stored; its owner disables it while
// the switch must not be turned.
class WebAccessView : public QWidget
{
    Q_OBJECT
public:
    // `groupStorage`: the app-group suite, null when it cannot be opened.
    WebAccessView(WebAccessViewType type, SettingsStore *groupStorage, QWidget *parent = nullptr);
    // The row on the program's app-group suite.
    explicit WebAccessView(WebAccessViewType type, QWidget *parent = nullptr);

    WebAccessViewModel *model() const { return m_model; }
    ToggleSwitch *toggle() const { return m_toggle; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    WebAccessViewModel *m_model;
    ToggleSwitch *m_toggle;
};
