#pragma once

#include "Foundation/CurrentValueSubject.h"
#include "Models/TextTools/SelectionDecision.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class AppContext;
class SerialQueue;

// The selection detector: follows the left button, keys and the wheel in other programs and publishes the
// text selected there on `selectedText` (none: no selection). A press starts a cycle; the release decides
// (SelectionDecision) and takes the text from the program that claimed PRIMARY, read on the queue
// "MouseSelectedText" so that a slow owner never holds up the main thread. Events come from the platform
// layer through the shell; positions are y-up screen points. Main thread.
class MouseSelectedText : public QObject
{
    Q_OBJECT
public:
    // What the detector asks the desktop. cursorIsText, primaryOwnedUnderPointer, windowClass, readPrimary,
    // capture and textInArea run on the detector's queue, the rest on the main thread. The copy fallback
    // (the last five) is used only when all of them are set.
    struct Probe
    {
        std::function<bool()> cursorIsText;
        // PRIMARY's owner is the window under the pointer: what tells a selection where the cursor has no
        // name to go by.
        std::function<bool()> primaryOwnedUnderPointer;
        std::function<QString()> windowClass;
        std::function<quint64()> primaryClaims;
        std::function<std::optional<QString>()> readPrimary;
        // The pixels of a square of `side` points around a y-up point; empty when they cannot be read.
        std::function<QByteArray(const QPointF &centre, int side)> capture;
        // Whether the screen shows lines of text in a y-up rectangle (asked when the press area's pixels
        // did not change); false when they cannot be read. Optional.
        std::function<bool(const QRectF &area)> textInArea;
        std::function<bool()> modifierHeld;
        // Posts Ctrl+C to the focused program.
        std::function<void()> postCopy;
        // Saves the clipboard and answers what puts it back; the clipboard's text (none: secret or no text).
        std::function<std::function<void()>()> saveClipboard;
        std::function<std::optional<QString>()> clipboardText;
    };

    // How long a release that found PRIMARY unclaimed waits for its owner's claim.
    static constexpr int claimWaitMs = 150;
    // The copy fallback reads the clipboard this long after its Ctrl+C, and lets key-downs pass unseen for
    // this much longer.
    static constexpr int copyWaitMs = 100;
    static constexpr int keyFilterMs = 50;
    // The square around the press point whose pixels show whether a selection appeared.
    static constexpr int pressAreaSide = 60;
    static constexpr const char *disableNotification = "DisableCurrentWindowNotification";

    MouseSelectedText(AppContext &context, Probe probe, QObject *parent = nullptr);
    ~MouseSelectedText() override;

    CurrentValueSubject<std::optional<QString>> selectedText{std::nullopt};
    // The area the pointer covered since the last press (y-up).
    QRectF draggedRect() const { return m_draggedRect; }
    // Asked on every event in the program's own windows; true clears the selection.
    std::function<bool()> clearSelectedTextBlock;
    // Off: every event is ignored.
    bool available() const { return m_available; }
    void setAvailable(bool available) { m_available = available; }
    // The program of the last published release: "bundleId" (its WM_CLASS class) and "name".
    const std::optional<QVariantMap> &currentClickedWinInfo() const { return m_currentClickedWinInfo; }
    // Presses closer in time make a double click.
    void setDoubleClickInterval(int msecs) { m_doubleClickInterval = msecs; }

    // Events in other programs (the global monitor); `msecs` is a monotonic time.
    void leftMouseDown(const QPointF &pos, qint64 msecs);
    void leftMouseUp(const QPointF &pos);
    void keyDown(bool copyOrPaste);
    void scrolled();
    // PRIMARY changed owner.
    void primaryClaimed();
    // Any watched event in the program's own windows (the local monitor).
    void ownWindowEvent();

    void clearSelection();
    // Adds the program of the last selection to the disabled ones ("Disable for this app").
    void disableCurrentApp();

    SerialQueue &queue() { return *m_queue; }

Q_SIGNALS:
    // A release has been decided, with or without a text (not one overtaken by the next press).
    void releaseSettled();

private:
    void decideRelease(SelectionDecision::Release release, const QString &owner);
    void readPrimary(const QString &owner);
    // A claim seen without the text cursor: read only when the window under the pointer made it.
    void readPrimaryIfClaimedUnderPointer(const QString &owner);
    // No owner claimed PRIMARY: a Ctrl+C of our own, when the pixels show a selection and it is safe.
    void fallback(const QString &owner);
    void copyByKeys(const QString &owner);
    bool canCopyByKeys(const QString &owner) const;
    void finish(const std::optional<QString> &text, const QString &owner);
    void publish(const std::optional<QString> &text, const QString &owner);

    AppContext &m_context;
    std::shared_ptr<const Probe> m_probe;
    std::unique_ptr<SerialQueue> m_queue;
    bool m_available = false;
    int m_doubleClickInterval = 400;
    QPointF m_downPoint;
    qint64 m_lastPressTime = -1;
    int m_clickCount = 0;
    // The text cursor was seen during this press (only touched on the queue).
    std::shared_ptr<bool> m_cursorEditChange = std::make_shared<bool>(false);
    bool m_pressSeen = false;
    quint64 m_claimsAtPress = 0;
    int m_userCopies = 0;
    QRectF m_draggedRect;
    std::optional<QVariantMap> m_currentClickedWinInfo;
    // Answers of earlier cycles are dropped: each press starts a new generation.
    quint64 m_generation = 0;
    QTimer m_claimWait;
    bool m_filterKeyDown = false;
    bool m_postedCopy = false;
    // Only touched on the queue.
    std::shared_ptr<QByteArray> m_startImage = std::make_shared<QByteArray>();
    QString m_waitingOwner;
    // The release waiting for a claim showed the text cursor.
    bool m_waitingTextCursor = false;
};
