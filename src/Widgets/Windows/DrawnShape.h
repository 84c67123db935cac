#pragma once

#include <QObject>

class QWidget;
class WindowState;

// Without a compositor the clear pixels of a see-through window show black: such a window is cut to the
// pixels it draws instead (its soft shadow and the smoothing of its rounded corners go). Cut again at each
// show and resize; with a compositor running, nothing is cut.
class DrawnShape : public QObject
{
    Q_OBJECT
public:
    // Watches `window`, a top-level widget with a translucent background, for its life.
    static void apply(QWidget *window);
    static void apply(QWidget *window, const WindowState &state);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DrawnShape(QWidget *window, const WindowState &state);
    void cut();

    QWidget *m_window;
    const WindowState &m_state;
};
