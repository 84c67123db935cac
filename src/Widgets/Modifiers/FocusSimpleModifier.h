#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Gives an input the keyboard each time it is shown, and tells a callback of every change of its focus.
// Lives as long as the input.
class FocusSimpleModifier : public QObject
{
    Q_OBJECT
public:
    static FocusSimpleModifier *focusOnAppear(QWidget *input, std::function<void(bool focused)> callback);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FocusSimpleModifier(QWidget *input, std::function<void(bool)> callback);
    void setFocused(bool focused);

    QWidget *m_input;
    std::function<void(bool)> m_callback;
    bool m_focused = false;
};
