#pragma once

#include "Views/Sidebar/SideBarWindow.h"

#include <QPointer>
#include <QSize>

class QWidget;

// A side-bar panel where the compositor places the windows (Wayland): an ordinary window of the panel's
// size. Hidden means unmapped (alpha 0 or not shown), never transparent; the positions the managers compute
// are kept as they are but never applied (a program cannot place its windows there, so there is no slide);
// the size is applied until the user resizes the window, and that size is kept from then on (and handed to
// `sizeChosen`, which keeps it for the next run: a valid `remembered` size counts as the user's). A close by
// the desktop's own button asks `closeRequested` instead of closing. Owns the window.
class CompositorPanelWindow : public SideBarWindow
{
    Q_OBJECT
public:
    explicit CompositorPanelWindow(QWidget *window, const QSize &remembered = {});
    ~CompositorPanelWindow() override;

    QWidget *window() const { return m_window; }

    QObject *nativeWindow() const override;
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF &frame, bool animate) override;
    double animationTime() const override { return m_animationTime; }
    void setAnimationTime(double seconds) override { m_animationTime = seconds; }
    qreal alphaValue() const override { return m_alpha; }
    void setAlphaValue(qreal alpha) override;
    bool isShown() const override { return m_shown; }
    void setShown(bool shown) override;
    bool isKeyWindow() const override;
    void orderFront() override;
    void makeKeyAndOrderFront() override;

Q_SIGNALS:
    void closeRequested();
    void sizeChosen(const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateMapping();

    QPointer<QWidget> m_window;
    QRectF m_frame;
    double m_animationTime = 0;
    qreal m_alpha = 0; // made unmapped
    bool m_shown = true;
    bool m_userSized = false;
    bool m_resizing = false;
};
