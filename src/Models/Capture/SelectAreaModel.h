#pragma once

#include "Models/Capture/AreaState.h"
#include "Models/Chat/ContentInViewType.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>

class AIDataContact;

// One screen-area selection: the screen the selection window covers, the rectangle the user drags on it
// and the end of the run, which cuts the rectangle out of that screen's frozen capture for the chat
// partner's input, or cancels on Esc. Every way out closes the selection window and the overlays and lets
// the side bar close again, once. Screen frames are Qt's global coordinates; the rectangle is in the
// covered screen's points from its top-left corner. Main thread.
class SelectAreaModel : public QObject
{
    Q_OBJECT
public:
    // One screen's capture as the selection sees it: the screen's frame and the capture's size in pixels.
    struct Capture
    {
        QRect frame;
        QSize pixelSize;
    };

    // What the selection reaches outside itself.
    struct Surroundings
    {
        // The pointer, in global coordinates.
        std::function<QPoint()> pointer;
        // Moves the selection window onto a screen's frame.
        std::function<void(const QRect &frame)> moveWindow;
        // Closes the selection window and every overlay.
        std::function<void()> closeWindows;
        // Lets the side bar close again.
        std::function<void()> clearProhibition;
        // Hands the pixels `pixels` of capture number `capture` to the partner's input.
        std::function<void(AIDataContact *contact, int capture, const QRect &pixels, bool fromSideBar)>
            deliver;
    };

    // Covers the first captured screen under the pointer (none: the first captured screen; no capture at
    // all: a zero frame); the pointer is looked at again on the next turn of the event loop.
    SelectAreaModel(QList<Capture> captures, Surroundings surroundings, QObject *parent = nullptr);

    void setContact(AIDataContact *contact);
    void setViewType(ContentInViewType type) { m_viewType = type; }
    AIDataContact *contact() const;
    ContentInViewType viewType() const { return m_viewType; }

    QRect screenFrame() const { return m_screenFrame; }
    QRectF areaFrame() const { return m_areaFrame; }
    AreaState state() const { return m_state; }
    const QList<Capture> &captures() const { return m_captures; }
    // The capture of the covered screen: its number in captures(), or -1.
    int coveredCapture() const;
    bool hasEnded() const { return m_ended; }

    // The pointer moved: before a drag the window follows it onto another captured screen.
    void pointerMoved();
    // A key went down (Qt::Key); true when the selection takes it: Esc (cancels) and, before a drag,
    // Return and Enter (nothing happens).
    bool keyDown(int key);
    // The drag from `start` to `current` (the covered screen's points); `ended` once, when it is released.
    void drawArea(const QPointF &start, const QPointF &current, bool ended);
    // Cancels: closes everything, delivers nothing.
    void cancel();
    // The selection window was closed by someone else: the run ends as on Esc.
    void windowClosed();

Q_SIGNALS:
    void screenFrameChanged();
    void areaFrameChanged();
    void stateChanged();

private:
    void finishSelection();
    void end();

    QList<Capture> m_captures;
    Surroundings m_surroundings;
    QRect m_screenFrame;
    QRectF m_areaFrame;
    AreaState m_state = AreaState::none;
    QPoint m_currentMousePoint;
    QPointer<AIDataContact> m_contact;
    ContentInViewType m_viewType = ContentInViewType::main;
    bool m_ended = false;
};
