#pragma once

#include <QObject>
#include <QPointer>

class QApplication;
class QWidget;

// A ring around the control that has the keyboard focus, in every window of the program and in both looks,
// whatever draws the control (style sheets and painted controls draw none of their own). It shows when the
// focus came by the keyboard (Tab, Shift+Tab, a shortcut) and goes with a click or when the control loses
// the focus. A control hidden with the focus hands it on as Tab does; that rings the next control only while
// the user is on the keyboard (a key was pressed since the last click).
class FocusRing : public QObject
{
    Q_OBJECT
public:
    // Once per application; owned by it.
    static void install(QApplication *app);

    // For a control that draws its own ring when focused: no second ring around it.
    static void drawnByControl(QWidget *control);

    // The ring shown now (a control that moves the focus on keeps its ring by it; tests): null while no
    // control shows one.
    static QWidget *shownRing();

    static constexpr int outset = 3; // the ring's distance outside the control, its stroke inside that

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRing(QObject *parent);
    void showAround(QWidget *target);
    void hide();
    void place();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
    bool m_onKeyboard = false; // a key was pressed since the last click
};
