/*
 * Turns button, key and wheel events into a published text. A press opens a cycle: it raises
 * m_generation and records the claim count, the cursor and the pixels around the pointer. The
 * release gathers more facts on the queue, then decideRelease() on the main thread ends the cycle,
 * reads PRIMARY or waits for a claim; a wait that runs out over the text cursor may end in a copy
 * by keys. Answers coming back from the queue are compared with m_generation, so those overtaken
 * by a new press are dropped. Cycles that settle do so through finish().
 */
#include "Models/TextTools/MouseSelectedText.h"

#include "App/AppContext.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SerialQueue.h"
#include "Models/TextTools/SelectionDecision.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

MouseSelectedText::MouseSelectedText(AppContext &context, Probe probe, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_probe(std::make_shared<const Probe>(std::move(probe)))
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("MouseSelectedText")))
{
    m_claimWait.setSingleShot(true);
    m_claimWait.setInterval(claimWaitMs);
    connect(&m_claimWait, &QTimer::timeout, this, [this] {
        // The copy by keys stands in for a claim only over the text cursor.
        if (m_waitingTextCursor)
            fallback(m_waitingOwner);
        else
            finish(std::nullopt, m_waitingOwner);
    });
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, [this](const QString &name) {
        if (name == QLatin1String(disableNotification))
            disableCurrentApp();
    });
}

MouseSelectedText::~MouseSelectedText()
{
    m_queue.reset(); // a read under way ends before the detector goes
}

void MouseSelectedText::leftMouseDown(const QPointF &pos, qint64 msecs)
{
    if (!m_available)
        return;
    // m_downPoint still holds the previous press here, so it must not be updated before this test.
    // With the default 400 ms, presses at 1000 ms on (10, 10) and at 1300 ms on (12, 12) are 300
    // ms and 2 + 2 = 4 points apart, which makes the second a double click. A third close press
    // counts 3.
    const bool second = m_pressSeen && m_lastPressTime >= 0 &&
                        msecs - m_lastPressTime <= m_doubleClickInterval &&
                        std::abs(pos.x() - m_downPoint.x()) + std::abs(pos.y() - m_downPoint.y()) < 5.0;
    m_clickCount = second ? m_clickCount + 1 : 1;
    m_lastPressTime = msecs;
    m_pressSeen = true;
    // The timer's handler does not compare generations, so a wait left over from the previous
    // release has to be stopped here or it would settle the new cycle.
    m_claimWait.stop();
    ++m_generation;
    const bool first = m_clickCount == 1;
    if (first) {
        // A second press of a double click keeps what the first one gathered.
        clearSelection();
        m_currentClickedWinInfo.reset();
        m_userCopies = 0;
        m_claimsAtPress = m_probe->primaryClaims();
    }
    m_downPoint = pos;
    m_draggedRect = QRectF(pos, QSizeF(0, 0));
    // The questions to the X server wait on the queue, never on the main thread.
    m_queue->post([probe = m_probe, pos, first, cursor = m_cursorEditChange, start = m_startImage] {
        // Reset on a first press only: a text cursor seen during the first click of a double click
        // still counts for the second.
        if (first)
            *cursor = false;
        if (!*cursor && probe->cursorIsText && probe->cursorIsText())
            *cursor = true;
        if (probe->capture)
            *start = probe->capture(pos, pressAreaSide);
    });
}

void MouseSelectedText::leftMouseUp(const QPointF &pos)
{
    if (!m_available || !m_pressSeen)
        return;
    // Only the press and release points shape this box, not the path between them. A press at (10,
    // 50) released at (40, 20) gives left 10, top 20, right 40, bottom 50, whichever way the drag
    // went.
    m_draggedRect =
        QRectF(QPointF(std::min(m_draggedRect.left(), pos.x()), std::min(m_draggedRect.top(), pos.y())),
               QPointF(std::max(m_draggedRect.right(), pos.x()), std::max(m_draggedRect.bottom(), pos.y())));
    SelectionDecision::Release release;
    release.distance = std::abs(m_downPoint.x() - pos.x()) + std::abs(m_downPoint.y() - pos.y());
    release.clickCount = m_clickCount;
    const quint64 generation = m_generation;
    QPointer<MouseSelectedText> self(this);
    m_queue->post([self, probe = m_probe, cursor = m_cursorEditChange, release, generation,
                   target = static_cast<QObject *>(this)] {
        const bool text = *cursor || (probe->cursorIsText && probe->cursorIsText());
        // Ownership under the pointer matters only where no text cursor was seen, so the question
        // is skipped otherwise.
        const bool underPointer =
            !text && probe->primaryOwnedUnderPointer && probe->primaryOwnedUnderPointer();
        const QString owner = probe->windowClass ? probe->windowClass() : QString();
        QMetaObject::invokeMethod(
            target,
            [self, release, text, underPointer, owner, generation] {
                if (!self || self->m_generation != generation)
                    return;
                SelectionDecision::Release decided = release;
                decided.textCursor = text;
                decided.claimUnderPointer = underPointer;
                self->decideRelease(decided, owner);
            },
            Qt::QueuedConnection);
    });
}

void MouseSelectedText::decideRelease(SelectionDecision::Release release, const QString &owner)
{
    release.userCopies = m_userCopies;
    // Compared now rather than at the release, so a claim that arrived while the queue was busy is
    // noticed. primaryClaimed() would have ignored it, as the wait was not running yet.
    release.primaryClaimed = m_probe->primaryClaims() != m_claimsAtPress;
    switch (SelectionDecision::decide(release)) {
    case SelectionDecision::Outcome::none:
        m_userCopies = 0;
        finish(std::nullopt, owner);
        break;
    case SelectionDecision::Outcome::readPrimary:
        readPrimary(owner);
        break;
    case SelectionDecision::Outcome::waitForClaim:
        // The timer and primaryClaimed() carry no arguments, so what they need of this release is
        // stored before the wait starts.
        m_waitingOwner = owner;
        m_waitingTextCursor = release.textCursor;
        m_claimWait.start();
        break;
    }
}

void MouseSelectedText::primaryClaimed()
{
    // Claims outside the wait need no action here: decideRelease() finds them by the count.
    // Stopping the timer first keeps the same release from being settled twice.
    if (m_claimWait.isActive()) {
        m_claimWait.stop();
        if (m_waitingTextCursor)
            readPrimary(m_waitingOwner);
        else
            readPrimaryIfClaimedUnderPointer(m_waitingOwner);
    }
}

void MouseSelectedText::readPrimaryIfClaimedUnderPointer(const QString &owner)
{
    const quint64 generation = m_generation;
    QPointer<MouseSelectedText> self(this);
    m_queue->post([self, probe = m_probe, owner, generation, target = static_cast<QObject *>(this)] {
        const bool underPointer = probe->primaryOwnedUnderPointer && probe->primaryOwnedUnderPointer();
        QMetaObject::invokeMethod(
            target,
            [self, underPointer, owner, generation] {
                if (!self || self->m_generation != generation)
                    return;
                if (underPointer)
                    self->readPrimary(owner);
                else
                    self->finish(std::nullopt, owner);
            },
            Qt::QueuedConnection);
    });
}

bool MouseSelectedText::canCopyByKeys(const QString &owner) const
{
    // textInArea is not required: without it fallback() relies on the changed pixels alone.
    if (!m_probe->capture || !m_probe->modifierHeld || !m_probe->postCopy || !m_probe->saveClipboard ||
        !m_probe->clipboardText)
        return false;
    const std::optional<QSet<QString>> &disabled = m_context.textToolBlackListSet();
    // A terminal would stop its job; a held modifier would make another shortcut of the keys.
    return !SelectionDecision::isTerminal(owner) && !(disabled && disabled->contains(owner)) &&
           !m_probe->modifierHeld();
}

void MouseSelectedText::fallback(const QString &owner)
{
    if (!canCopyByKeys(owner)) {
        finish(std::nullopt, owner);
        return;
    }
    // A selection shows: the pixels around the press point changed, or else the area holds lines of text.
    // Missing pictures are no text, and no key is sent on a guess.
    const quint64 generation = m_generation;
    QPointer<MouseSelectedText> self(this);
    m_queue->post([self, owner, generation, probe = m_probe, start = m_startImage, centre = m_downPoint,
                   area = SelectionDecision::captureRect(m_draggedRect),
                   target = static_cast<QObject *>(this)] {
        const QByteArray end = probe->capture(centre, pressAreaSide);
        // textInArea is asked when the two pictures do not prove a change, which includes an empty
        // start picture. An empty end picture rules out both ways, and the release settles without
        // a text.
        const bool changed = (!start->isEmpty() && !end.isEmpty() && *start != end) ||
                             (!end.isEmpty() && probe->textInArea && probe->textInArea(area));
        QMetaObject::invokeMethod(
            target,
            [self, owner, generation, changed] {
                if (!self || self->m_generation != generation)
                    return;
                if (changed)
                    self->copyByKeys(owner);
                else
                    self->finish(std::nullopt, owner);
            },
            Qt::QueuedConnection);
    });
}

void MouseSelectedText::copyByKeys(const QString &owner)
{
    const quint64 generation = m_generation;
    // The clipboard has to be saved before the keys are posted, since the copy replaces its
    // content.
    const std::function<void()> restore = m_probe->saveClipboard();
    // Remembered to tell whether the user copied during the wait: keyDown() takes the first copy
    // key for the posted one and counts further ones in m_userCopies.
    const int copies = m_userCopies;
    m_filterKeyDown = true;
    m_postedCopy = true;
    m_probe->postCopy();
    QTimer::singleShot(copyWaitMs, this, [this, restore, copies, generation, owner] {
        const std::optional<QString> text = m_probe->clipboardText();
        // A copy of the user's own meanwhile stays on the clipboard.
        if (m_userCopies == copies)
            restore();
        m_userCopies = 0;
        m_postedCopy = false;
        // The filter outlasts the read, so key-downs from the posted copy that arrive late do not
        // clear the selection. In all it lasts about 100 + 50 = 150 ms.
        QTimer::singleShot(keyFilterMs, this, [this] { m_filterKeyDown = false; });
        // Only the publishing depends on the generation. Restoring the clipboard and resetting the
        // flags must happen even if a new press has overtaken this copy.
        if (m_generation == generation)
            finish(text, owner);
    });
}

void MouseSelectedText::readPrimary(const QString &owner)
{
    const quint64 generation = m_generation;
    QPointer<MouseSelectedText> self(this);
    m_queue->post([self, probe = m_probe, owner, generation, target = static_cast<QObject *>(this)] {
        const std::optional<QString> text = probe->readPrimary ? probe->readPrimary() : std::nullopt;
        QMetaObject::invokeMethod(
            target,
            [self, text, owner, generation] {
                if (self && self->m_generation == generation)
                    self->finish(text, owner);
            },
            Qt::QueuedConnection);
    });
}

void MouseSelectedText::finish(const std::optional<QString> &raw, const QString &owner)
{
    // cleanText() may itself answer none, so a successful read can still end without a selection.
    // The signal comes after publishing, so its receivers find selectedText already up to date.
    publish(raw ? SelectionDecision::cleanText(*raw) : std::nullopt, owner);
    Q_EMIT releaseSettled();
}

void MouseSelectedText::publish(const std::optional<QString> &text, const QString &owner)
{
    // None after none is not sent again, and the recorded program stays as it was. None after a
    // text does go out.
    if (!text && !selectedText.value())
        return;
    const std::optional<QSet<QString>> &disabled = m_context.textToolBlackListSet();
    if (disabled && disabled->contains(owner))
        return;
    selectedText.send(text);
    m_currentClickedWinInfo =
        QVariantMap{{QStringLiteral("bundleId"), owner}, {QStringLiteral("name"), owner}};
}

void MouseSelectedText::keyDown(bool copyOrPaste)
{
    if (!m_available)
        return;
    // While a posted copy is under way its own key-downs arrive here as well; clearing then would
    // drop the selection being read.
    if (!m_filterKeyDown)
        clearSelection();
    // The first Ctrl+C after our own is ours.
    if (copyOrPaste && m_postedCopy)
        m_postedCopy = false;
    else if (copyOrPaste)
        ++m_userCopies;
}

void MouseSelectedText::scrolled()
{
    if (m_available)
        clearSelection();
}

void MouseSelectedText::ownWindowEvent()
{
    if (!m_available || !clearSelectedTextBlock)
        return;
    if (clearSelectedTextBlock())
        clearSelection();
    else
        DebugLine::print(QStringLiteral("MouseSelectedText: event in the toolbar keeps the selection"));
}

void MouseSelectedText::clearSelection()
{
    if (selectedText.value())
        selectedText.send(std::nullopt);
}

void MouseSelectedText::disableCurrentApp()
{
    // A program whose class is unknown is no program: disabling "" would disable every unknown window.
    if (!m_currentClickedWinInfo ||
        m_currentClickedWinInfo->value(QStringLiteral("bundleId")).toString().isEmpty())
        return;
    Analytics::log(GAEvent::quick_text_tools_click_close_menu_disabled_app, *m_currentClickedWinInfo);
    m_context.textToolDisableInfo.send(*m_currentClickedWinInfo);
}
