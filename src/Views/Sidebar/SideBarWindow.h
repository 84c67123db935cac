#pragma once

#include <QObject>
#include <QRectF>

// One of the side bar's floating panels (the side bar itself, the launcher icon) as its manager sees it.
// Frames are in the y-up screen space (origin at the bottom-left of the primary screen), as the managers
// compute them; the panel converts at the window boundary.
class SideBarWindow : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The window as the desktop knows it (a top-level widget); null for a stand-in.
    virtual QObject *nativeWindow() const = 0;

    virtual QRectF frame() const = 0;
    // At once, or animated over animationTime() seconds (at once when that is 0). A change replaces one
    // still running.
    virtual void setFrame(const QRectF &frame, bool animate) = 0;
    virtual double animationTime() const = 0;
    virtual void setAnimationTime(double seconds) = 0;

    // 0: invisible, and clicks go to what lies under the panel.
    virtual qreal alphaValue() const = 0;
    virtual void setAlphaValue(qreal alpha) = 0;

    // Whether the window is on the desktop at all (a screen capture hides the side bar for its grab).
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;

    // Whether the panel has the keyboard.
    virtual bool isKeyWindow() const = 0;
    // Brings the panel in front without taking the keyboard.
    virtual void orderFront() = 0;
    // Brings the panel in front and gives it the keyboard.
    virtual void makeKeyAndOrderFront() = 0;

Q_SIGNALS:
    // Every change of the frame, whoever made it.
    void frameChanged(const QRectF &frame);
    // The user starts dragging the panel.
    void willMove();
    // Every change of the alpha, and of whether the window is on the desktop, whoever made it.
    void alphaChanged(qreal alpha);
    void shownChanged(bool shown);
};
