/*
 * Keeps the quick-ask panel's window, its published content and its ask state in step. A wish to
 * open or close goes out on `showStatueAskWindow`; onShowRequest() compares it with the real
 * window and toggles only if they differ, and the toggle reports its outcome on the same subject,
 * where the round ends because both now agree. An ask runs from beginAsk(), which publishes the
 * question and turns the page, through requestAnswer(), which opens the stream, to
 * receiveAnswer(), which publishes each state of the answer until a done record. start() has to
 * run before hot key, focus or show requests have any effect.
 */
#include "Models/QuickAsk/FastSmartSearchManage.h"

#include "App/AppContext.h"
#include "App/FullChecker.h"
#include "App/GlobalStatus.h"
#include "Core/Prompts/DefaultPrompts.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/IdleWork.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Service/Stream/StreamParser.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreError.h"
#include "Store/Entities/AIUser.h"

#include <QCryptographicHash>

namespace {
// How long after the last scroll the panel counts as no longer scrolled.
constexpr int kScrollIdleMs = 250;
// The small panel is placed this long after it is shown, transparent until then.
constexpr int kSmallPlacementMs = 100;
} // namespace

FastSmartSearchManage::FastSmartSearchManage(Environment environment, QObject *parent)
    : QObject(parent)
    , m_env(std::move(environment))
{}

FastSmartSearchManage::~FastSmartSearchManage()
{
    // The positions follow the order of the list built in start(); a new subscription there needs
    // its place here too. If start() never ran, value() yields 0 for each.
    m_env.context.showStatueAskWindow.unsubscribe(m_subscriptions.value(0));
    m_env.status.askSortcutsChanged.unsubscribe(m_subscriptions.value(1));
    m_env.context.loginState.unsubscribe(m_subscriptions.value(2));
    if (m_localMonitor)
        m_env.desktop.removeLocalMonitor();
}

void FastSmartSearchManage::start()
{
    // A second run would connect the hot key twice, and one press would then open the panel and
    // close it again.
    if (m_started)
        return;
    m_started = true;
    QuickAskDesktop &desktop = m_env.desktop;
    connect(&desktop, &QuickAskDesktop::focusChanged, this, &FastSmartSearchManage::onFocus);
    connect(&desktop, &QuickAskDesktop::hotKeyReleased, this, [this](quint32 time) { handleHotKey(time); });
    connect(&desktop, &QuickAskDesktop::selectionOffered, this, &FastSmartSearchManage::handOverSelection);
    connect(&desktop, &QuickAskDesktop::mouseUpElsewhere, this, &FastSmartSearchManage::onMouseUpElsewhere);
    connect(&desktop, &QuickAskDesktop::desktopChanged, this, [this] {
        // The panel stays on the desktop it was shown on: leaving that desktop closes it.
        if (m_env.context.showStatueAskWindow.value())
            m_env.context.showStatueAskWindow.send(false);
    });
    connect(&desktop, &QuickAskDesktop::panelResized, this, &FastSmartSearchManage::keepWindowOnScreen);
    // Current values: each is delivered at once (false asks nothing of an absent panel; the shortcut's value
    // registers the hot key already).
    m_subscriptions = {
        m_env.context.showStatueAskWindow.subscribe(this, [this](bool show) { onShowRequest(show); }),
        m_env.status.askSortcutsChanged.subscribe(this, [this](bool) { registerHotKey(); }),
        m_env.context.loginState.subscribe(this, [this](AppLoginState state) { onLoginState(state); }),
    };
    // Comes after the connections, so that a signal sent while watching begins already has its
    // receiver.
    desktop.startWatching();
    // Made once start-up has settled and kept hidden, so that the hot key only has to show it; not before
    // the main window's conversation is on screen. A hot key before then makes it at once.
    new IdleWork(
        IdleWork::startSettledQuietMs, IdleWork::startSettledLatestMs, [this] { m_env.desktop.makePanel(); },
        this);
    // Returns early if the subscription above has already registered the chord; a chord that was
    // refused gets a second try.
    registerHotKey();
}

// --- Published fields ---------------------------------------------------------------------------------

void FastSmartSearchManage::setShowStyle(ShowStyle style)
{
    // Each setter compares first and then emits for its one field. A change of several fields
    // therefore emits several times, and listeners see the steps in between: clearContent(), for
    // example, reports the question page while the old text is still set.
    if (m_showStyle == style)
        return;
    m_showStyle = style;
    Q_EMIT changed();
}

void FastSmartSearchManage::setSearch(const QString &text)
{
    if (m_search == text)
        return;
    m_search = text;
    Q_EMIT changed();
}

void FastSmartSearchManage::setResultPageInput(const QString &text)
{
    if (m_resultPageInput == text)
        return;
    m_resultPageInput = text;
    Q_EMIT changed();
}

void FastSmartSearchManage::setAiPrompt(AIPrompt *prompt)
{
    if (m_aiPrompt == prompt)
        return;
    m_aiPrompt = prompt;
    Q_EMIT changed();
}

void FastSmartSearchManage::setResultSearch(const std::optional<QString> &text)
{
    if (m_resultSearch == text)
        return;
    m_resultSearch = text;
    Q_EMIT changed();
}

void FastSmartSearchManage::setPageType(PageType type)
{
    if (m_pageType == type)
        return;
    m_pageType = type;
    Q_EMIT changed();
}

void FastSmartSearchManage::setResultTextModel(
    const std::optional<AINetwork::CompletionText::ResultTextModel> &model)
{
    m_resultTextModel = model;
    Q_EMIT resultTextModelChanged();
    Q_EMIT changed();
}

// --- Entry points -------------------------------------------------------------------------------------

void FastSmartSearchManage::clearContent()
{
    setPageType(PageType::search);
    setAiPrompt(nullptr);
    setSearch(QString());
    setResultPageInput(QString());
    setResultSearch(QString());
    setResultTextModel(std::nullopt);
}

void FastSmartSearchManage::reset()
{
    m_cacheWindow = false;
    clearContent();
}

void FastSmartSearchManage::backToSearch()
{
    askStatusType.send(AskStatusType::none);
    clearContent();
}

void FastSmartSearchManage::runPromptByKey(const QString &id, const QString &content, const QRectF &rect)
{
    // An id that is not in the table gives an empty key and ends the call before the store is
    // asked.
    const QString key = DefaultPrompts::defaultKeysByUniqueId().value(id);
    if (key.isEmpty())
        return;
    ManagedObjectContext *view = m_env.store.viewContext();
    if (!view)
        return;
    // The current user's prompt only; without a current user, a prompt of no user.
    StoreError error;
    const QList<AIPrompt *> prompts =
        view->fetch<AIPrompt>(Predicate::eq(QStringLiteral("key"), key) &&
                                  Predicate::eq(QStringLiteral("user"), m_env.store.currentUser()),
                              {}, &error);
    if (error.code != 0) {
        DebugLine::print(QStringLiteral("quick ask: prompt fetch failed"));
        return;
    }
    // No match opens nothing; of several matches the first is asked.
    if (!prompts.isEmpty())
        askWithPrompt(prompts.constFirst(), content, rect);
}

void FastSmartSearchManage::askWithPrompt(AIPrompt *prompt, const QString &text, const QRectF &rect)
{
    if (askStatusType.value() == AskStatusType::ask && m_isStartAsk)
        stopAnswer();
    m_cacheWindow = false;
    // Style and rectangle must be set before the show request: it is handled within send(), and
    // the placement it starts reads both.
    setShowStyle(ShowStyle::small);
    m_rect = rect;
    if (!m_env.context.showStatueAskWindow.value()) {
        m_env.context.showStatueAskWindow.send(true);
        // Refused (signed out): nobody would see the answer.
        if (!m_env.context.showStatueAskWindow.value())
            return;
    }
    setResultSearch(text);
    // beginAsk() leaves the answer record alone, so the previous answer has to go before the
    // result page appears.
    setResultTextModel(std::nullopt);
    beginAsk(prompt, text);
}

void FastSmartSearchManage::openWithSearch(const QRectF &rect, const QString &search)
{
    // Must come before setSearch(), since it empties the search text as well.
    reset();
    m_rect = rect;
    setSearch(search);
    // If the panel is already up, the request matches the window and nothing toggles: the new text
    // simply replaces the old content in place.
    m_env.context.showStatueAskWindow.send(true);
}

void FastSmartSearchManage::handOverSelection(const QString &text)
{
    // These refusals come before the digest is stored, so a text offered while an answer runs is
    // still accepted when it is offered again later.
    if (text.trimmed().isEmpty() || m_isStartAsk || !showing())
        return;
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    // Only the last text is remembered: after A and then B, A counts as new again. The untrimmed
    // text is hashed, so a difference in spaces alone also makes a new one.
    if (digest == m_handedSelection)
        return;
    m_handedSelection = digest;
    openWithSearch(m_rect, text);
}

void FastSmartSearchManage::beginAsk(AIPrompt *prompt, const std::optional<QString> &text)
{
    // Prompt and question are published before the page turns, and `ask` is sent last, so whoever
    // reacts to `ask` finds everything in place.
    setAiPrompt(prompt);
    setResultSearch(text);
    setSearch(QString());
    setResultPageInput(QString());
    // Clears a `finish` left by the last ask. Without text the state stays `none`, which
    // closePanel() reads as a result page where nothing was asked.
    askStatusType.send(AskStatusType::none);
    setPageType(PageType::result);
    if (text && !text->isEmpty())
        askStatusType.send(AskStatusType::ask);
}

void FastSmartSearchManage::stopAnswer()
{
    if (!m_isStartAsk)
        return;
    // Cleared before cancel(), so that a done record delivered during the cancelling cannot send
    // `finish` a second time from receiveAnswer().
    m_isStartAsk = false;
    // A QPointer does not own the stream and turns null when the stream is deleted, hence the
    // test.
    if (m_dataStreamRequest)
        m_dataStreamRequest->cancel();
    askStatusType.send(AskStatusType::finish);
}

std::optional<QString> FastSmartSearchManage::composedPrompt() const
{
    if (!m_resultSearch)
        return std::nullopt;
    if (!m_aiPrompt)
        return *m_resultSearch;
    const QString question = *m_resultSearch;
    return PromptTemplate::fillTemplate(
        *m_aiPrompt, question, [this, question] { return autoTranslateTarget(question); },
        m_env.context.defaults().localStorage());
}

PromptTemplate::LanguageChoice FastSmartSearchManage::autoTranslateTarget(const QString &text) const
{
    const QString key = SettingsKeys::quickQueryTranslateLanguageCode;
    const std::optional<QString> stored = m_env.context.defaults().localStorage().stringValue(key);
    // A setting that was never stored also differs from the automatic code, so it takes this
    // branch and gives an empty name too.
    if (stored != LanguageCode(LanguageCode::Code::Auto).rawValue())
        return {QString(), key};
    const std::optional<LanguageCode> target = suggestedTarget(text);
    return {target ? target->englishName() : QStringLiteral("English"), key};
}

std::optional<LanguageCode> FastSmartSearchManage::suggestedTarget(const std::optional<QString> &text) const
{
    if (!text || text->isEmpty())
        return std::nullopt;
    return m_env.suggestTarget ? m_env.suggestTarget(*text) : LanguageCode::suggestedTarget(text);
}

void FastSmartSearchManage::requestAnswer()
{
    if (m_isStartAsk)
        return;
    // Composed before the flag is set: returning without a question must not leave m_isStartAsk
    // true, which would block every later request.
    const std::optional<QString> prompt = composedPrompt();
    if (!prompt)
        return;
    m_isStartAsk = true;
    AINetwork::CompletionText::RequestModal body;
    body.prompt = *prompt;
    body.stream = true;
    body.model = answerModel;
    const SettingsStore *group = m_env.context.defaults().groupStorage();
    // The group storage may be null, and then the automatic search is off.
    body.auto_search = group && group->autoSearch();
    body.from = QStringLiteral("ask");
    body.promptKey = m_aiPrompt && !m_aiPrompt->prompt().isEmpty() ? QStringLiteral("none") : QString();
    setResultTextModel(std::nullopt);
    // The callback keeps its own tag. If the first ask has tag 1 and the next raises the counter
    // to 2, a late record of the first finds 2 instead of 1 and is dropped. stopAnswer() does not
    // raise it, so a stopped stream can still complete its text until the next request.
    const quint64 tag = ++m_streamTag;
    // The stream hands over what changed; the answer so far is put together here.
    auto answers = std::make_shared<QList<AINetwork::CompletionText::ResultTextModel>>();
    // Questions and answers never reach the log, whatever the transport is set to.
    AINetwork::CompletionTransport transport = m_env.transport;
    // Set on a copy, so the environment's transport keeps its own setting.
    transport.logRequests = false;
    m_dataStreamRequest = AINetwork::streamRequest(
        {answerModel}, body,
        [self = QPointer(this), tag,
         answers](const QList<AINetwork::CompletionText::ResultTextModel> &changes) {
            if (!self || self->m_streamTag != tag)
                return;
            AINetwork::StreamParser::applyChanges(*answers, changes);
            self->receiveAnswer(*answers);
        },
        transport);
}

void FastSmartSearchManage::receiveAnswer(const QList<AINetwork::CompletionText::ResultTextModel> &records)
{
    if (records.isEmpty())
        setResultTextModel(std::nullopt);
    else
        setResultTextModel(records.constFirst());
    // A stopped answer has finished already: its last record changes the text only.
    if (m_resultTextModel && m_resultTextModel->done && m_isStartAsk) {
        // Cleared before `finish` goes out, so that a subscriber can already request the next
        // answer while handling it.
        m_isStartAsk = false;
        askStatusType.send(AskStatusType::finish);
    }
}

// --- Hot key, toggle and monitors ---------------------------------------------------------------------

void FastSmartSearchManage::registerHotKey()
{
    const KeyCombo keys = m_env.status.storedShortcutKeys(SettingsKeys::askShortcutsKey)
                              .value_or(GlobalStatus::defaultAskShortcut());
    const HotKeyChord chord = HotKeyChord::fromCombo(keys);
    // An empty shortcut means no hot key: the registered one is given back and nothing takes its
    // place.
    if (chord.kind == HotKeyChord::Kind::none) {
        if (m_hotKey)
            m_env.desktop.dropHotKey();
        m_hotKey.reset();
        return;
    }
    // An unchanged combination is not registered again.
    if (m_hotKey && *m_hotKey == chord)
        return;
    // m_hotKey is filled again only once the desktop accepts the chord. After a refusal it stays
    // empty, so the next call does not take the chord for registered and tries again.
    m_hotKey.reset();
    m_env.desktop.dropHotKey();
    if (m_env.desktop.registerHotKey(chord))
        m_hotKey = chord;
}

void FastSmartSearchManage::handleHotKey(quint32 time)
{
    // While this property is true a press is neither logged nor acted on; a property that was
    // never set reads as false.
    if (m_env.status.property("askShortcutsIsSetting").toBool())
        return;
    // Logged before the toggle, because the toggle changes what showing() returns.
    Analytics::log(showing() ? GAEvent::fastSmartAsk_hot_key_close : GAEvent::fastSmartAsk_hot_key_show);
    toggleWindow(time);
}

bool FastSmartSearchManage::showing() const
{
    // This is the requested state, not the window's. The two differ from the moment a request is
    // sent until the toggle has carried it out.
    return m_env.context.showStatueAskWindow.value();
}

void FastSmartSearchManage::toggleWindow(quint32 time)
{
    QuickAskDesktop &desktop = m_env.desktop;
    // Decided by the window, not by the subject: when a show request arrives here the subject
    // already says true while the panel is still hidden, and going by the subject would close
    // instead of open.
    if (desktop.hasPanel() && desktop.panelVisible()) {
        closePanel();
        return;
    }
    if (m_env.context.loginState.value() == AppLoginState::unLogin) {
        // Refused: a request to show that stays on the subject would keep later requests from opening it.
        if (showing())
            m_env.context.showStatueAskWindow.send(false);
        return;
    }
    desktop.makePanel();
    showPanel(time);
}

void FastSmartSearchManage::closePanel()
{
    // What the panel holds decides whether it is kept. An asked question, or a follow-up typed on
    // the result page, is kept, and so is a question page with "hello" in the box; an empty
    // question page is just cleared. This has to be settled first, while the page and the texts
    // are untouched.
    if (askStatusType.value() == AskStatusType::none && m_pageType == PageType::result &&
        m_resultPageInput.isEmpty()) {
        // A result page with nothing asked and nothing typed is not worth coming back to.
        backToSearch();
        m_cacheWindow = false;
    } else if (m_pageType == PageType::result) {
        m_cacheWindow = true;
    } else if (!m_search.isEmpty()) {
        m_cacheWindow = true;
    } else {
        clearContent();
    }
    // The window is hidden before false is sent. In the other order onShowRequest() would still
    // find it visible and run closePanel() a second time from within the first.
    m_env.desktop.closePanel();
    if (showing())
        m_env.context.showStatueAskWindow.send(false);
    // The small style lasts for one showing; askWithPrompt() sets it anew. It changes back only
    // after the window is hidden, so the panel is not seen growing from 516 to 660.
    setShowStyle(ShowStyle::normal);
    removeMonitors();
}

void FastSmartSearchManage::showPanel(quint32 time)
{
    // A hidden panel is put in place before it is shown too: a window manager places a window as it maps
    // it, and may never see a move sent meanwhile (the panel then stayed where the window manager put it).
    if (m_showStyle == ShowStyle::normal && !m_env.desktop.panelVisible())
        placeNormal();
    m_env.desktop.showPanel(time);
    // The small style gets its place only here, once the window is up.
    placeFastSmartSearchWindow();
    // Sent after the window is up, for the same reason as in closePanel(): onShowRequest() then
    // finds nothing left to toggle. If a show request led here, the subject is already true and
    // nothing is sent.
    if (!showing())
        m_env.context.showStatueAskWindow.send(true);
    installLocalMonitor();
}

void FastSmartSearchManage::installLocalMonitor()
{
    // Both showPanel() and the panel's focus event come here, in either order; the flag keeps it
    // to one monitor.
    if (m_localMonitor)
        return;
    m_localMonitor = true;
    // The desktop holds the callback, so it must not rely on the manager being alive; without the
    // manager it returns false and the event goes on its way.
    QPointer<FastSmartSearchManage> self(this);
    m_env.desktop.installLocalMonitor([self](QuickAskDesktop::LocalEvent event, quint32 key) {
        return self && self->handleLocalEvent(event, key);
    });
}

void FastSmartSearchManage::removeMonitors()
{
    if (!m_localMonitor)
        return;
    m_localMonitor = false;
    m_env.desktop.removeLocalMonitor();
}

bool FastSmartSearchManage::handleLocalEvent(QuickAskDesktop::LocalEvent event, quint32 key)
{
    const QuickAskDesktop &desktop = m_env.desktop;
    // Events count only while the visible panel has the keyboard. Returning false lets the event
    // go on to the views; true withholds it from them.
    if (!desktop.hasPanel() || !desktop.panelVisible() || !desktop.panelIsKey())
        return false;
    switch (event) {
    case QuickAskDesktop::LocalEvent::keyDown:
        switch (key) {
        case QuickAskDesktop::keyUpArrow:
        case QuickAskDesktop::keyDownArrow:
        case QuickAskDesktop::keyReturn:
            keyDownSubject.send(key);
            // The views receive these keys as well as the subject's subscribers.
            return false;
        case QuickAskDesktop::keyEscape:
            // Only the subject sees Esc: no view of the panel acts on it by itself.
            keyDownSubject.send(key);
            return true;
        default:
            return false;
        }
    case QuickAskDesktop::LocalEvent::scrollWheel: {
        scrollWheelSubject.send(true);
        // Each scroll event takes a number, and only the check with the latest number ends the
        // scrolling. With events at 0 and 100 ms, numbered 1 and 2, the check at 250 ms finds 2
        // and does nothing; the one at 350 ms matches and sends false.
        const qint64 count = ++m_scrollWheelCount;
        m_env.scheduler.schedule(kScrollIdleMs, this, [this, count] { endScrollIfIdle(count); });
        return false;
    }
    case QuickAskDesktop::LocalEvent::mouseMoved:
        // A mouse move ends the scrolling at once, without waiting for the idle check.
        scrollWheelSubject.send(false);
        return false;
    }
    return false;
}

void FastSmartSearchManage::endScrollIfIdle(qint64 count)
{
    if (m_scrollWheelCount != count)
        return;
    scrollWheelSubject.send(false);
    // Restarting the count is possible only here: the latest event's check has come due, and
    // earlier ones had the same delay, so no waiting check can match a number used again.
    if (m_scrollWheelCount >= 1000)
        m_scrollWheelCount = 0;
}

void FastSmartSearchManage::onShowRequest(bool show)
{
    // A panel not made yet counts as hidden, so a false request at start-up does nothing.
    const bool visible = m_env.desktop.hasPanel() && m_env.desktop.panelVisible();
    if (show != visible)
        toggleWindow();
}

void FastSmartSearchManage::onLoginState(AppLoginState state)
{
    if (state != AppLoginState::unLogin)
        return;
    if (showing()) {
        // Emptied before the close request, so that closePanel() meets an empty question page and
        // does not keep the content for the next showing.
        backToSearch();
        m_env.context.showStatueAskWindow.send(false);
    } else if (m_pageType == PageType::result) {
        // A hidden panel may still hold a kept result page, which must not reappear after signing
        // out.
        backToSearch();
    }
}

void FastSmartSearchManage::onFocus(QuickAskDesktop::Focus focus)
{
    // Before the panel exists there is neither a monitor to manage nor a window to close.
    if (!m_env.desktop.hasPanel())
        return;
    switch (focus) {
    case QuickAskDesktop::Focus::panel:
        installLocalMonitor();
        break;
    case QuickAskDesktop::Focus::otherOwnWindow:
        // The close request below removes the monitor too, but only if the panel is showing; this
        // call covers the other case.
        removeMonitors();
        if (showing())
            m_env.context.showStatueAskWindow.send(false);
        break;
    // With none of our windows focused the panel stays open and only stops listening; its next
    // focus installs the monitor again.
    case QuickAskDesktop::Focus::none:
        removeMonitors();
        break;
    }
}

void FastSmartSearchManage::onMouseUpElsewhere(const QPointF &location)
{
    if (!m_env.desktop.hasPanel() || !showing())
        return;
    const QRectF frame = m_env.desktop.panelFrame();
    // The edges count as inside: for a frame from x 100 to 760, a release at 760 keeps the panel
    // and one at 761 closes it.
    const bool inside = location.x() >= frame.left() && location.x() <= frame.right() &&
                        location.y() >= frame.top() && location.y() <= frame.bottom();
    if (!inside)
        m_env.context.showStatueAskWindow.send(false);
}

// --- The panel window ---------------------------------------------------------------------------------

void FastSmartSearchManage::placeFastSmartSearchWindow()
{
    QuickAskDesktop &desktop = m_env.desktop;
    // Both the function and the checker it returns may be missing. The window is handed over at
    // every showing.
    if (FullChecker *checker = m_env.fullChecker ? m_env.fullChecker() : nullptr) {
        checker->setFastSmartWindow(desktop.panelWindow());
        checker->refresh();
    }
    if (m_showStyle == ShowStyle::normal) {
        placeNormal();
        return;
    }
    desktop.setPanelAlpha(0);
    m_env.scheduler.schedule(kSmallPlacementMs, this, [this] { placeAtRect(); });
}

void FastSmartSearchManage::placeNormal()
{
    QuickAskDesktop &desktop = m_env.desktop;
    const QRectF frame = desktop.panelFrame();
    // Without a result the panel stays where it is. The current size is kept, and the screens and
    // the mouse position determine the place.
    if (const auto placed =
            QuickAskPlacement::normalFrame(desktop.screens(), desktop.mouseLocation(), frame.size()))
        desktop.setPanelFrame(*placed);
}

void FastSmartSearchManage::placeAtRect()
{
    QuickAskDesktop &desktop = m_env.desktop;
    // Restored before the placement and whatever its result, so that a panel for which no frame is
    // found does not stay transparent.
    desktop.setPanelAlpha(1);
    // Size and rectangle are read now, after the delay, so changes made since the panel was shown
    // are taken into account.
    const QRectF frame = desktop.panelFrame();
    if (const auto placed = QuickAskPlacement::smallFrame(desktop.screens(), m_rect, frame.size()))
        desktop.setPanelFrame(*placed);
}

void FastSmartSearchManage::keepWindowOnScreen()
{
    QuickAskDesktop &desktop = m_env.desktop;
    if (!desktop.hasPanel() || !desktop.panelVisible())
        return;
    const QRectF frame = desktop.panelFrame();
    // Only the origin moves. Keeping the size means the correction is no resize itself, which
    // would lead back here through panelResized.
    if (const auto origin = QuickAskPlacement::keepOnScreen(desktop.screens(), frame))
        desktop.setPanelFrame(QRectF(*origin, frame.size()));
}
