#pragma once

#include <QAbstractButton>

// A button whose look is its child widgets, laid out by the owner in the button's layout; the button itself
// draws only what a style sheet gives it, and its children never take the pointer from it. Tab reaches it
// and Space presses it; a click leaves the keyboard focus where it was. Disabled, it shows dimmed.
class ContentButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ContentButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void childEvent(QChildEvent *event) override;
    void changeEvent(QEvent *event) override;
};
