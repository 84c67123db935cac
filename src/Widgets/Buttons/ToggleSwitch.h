#pragma once

#include <QAbstractButton>

// A small on/off switch: a rounded track ("mac-main-default" when on, "mac-stroke-dark" when off) with a
// round knob. Checkable; Tab reaches it and Space turns it; a click leaves the keyboard focus where it was.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
