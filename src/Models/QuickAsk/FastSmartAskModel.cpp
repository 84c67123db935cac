/*
 * Turns keys and clicks in the question box into asks, taking what is highlighted or typed from
 * the list and the page and ask state from the manager. The manager's `changed` and its key
 * subject drive the box, which answers with signals for the view and finally with beginAsk().
 * Running an action detaches the box first, and nothing attaches it again, so one box starts at
 * most one ask.
 */
#include "Models/QuickAsk/FastSmartAskModel.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Models/QuickAsk/QuickActionListModel.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

namespace {
constexpr int kNormalInputRow = 56;
constexpr int kSmallInputRow = 48;
} // namespace

FastSmartAskModel::FastSmartAskModel(FastSmartSearchManage &manager, ManagedObjectContext *viewContext,
                                     AIUser *user, SettingsStore &defaults, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_user(user)
    , m_defaults(defaults)
    , m_list(new QuickActionListModel(manager, viewContext, user, this))
{
    connect(m_list, &QuickActionListModel::selectionChanged, this, &FastSmartAskModel::hintsChanged);
    connect(m_list, &QAbstractItemModel::modelReset, this, &FastSmartAskModel::hintsChanged);
    // The subject is a member of the manager, not one of its signals, so the disconnect in
    // detach() does not end this subscription; the flag does.
    manager.keyDownSubject.subscribe(this, [this](quint32 key) {
        if (!m_detached)
            handleEscape(key);
    });
    connect(&manager, &FastSmartSearchManage::changed, this, &FastSmartAskModel::followPage);
    // The remembered page is still unset, so a box made on the question page schedules its first
    // focus here.
    followPage();
}

void FastSmartAskModel::detach()
{
    m_detached = true;
    m_list->detach();
    disconnect(&m_manager, nullptr, this, nullptr);
}

void FastSmartAskModel::followPage()
{
    const FastSmartSearchManage::PageType page = m_manager.pageType();
    // `changed` comes for every published field; without this test each typed letter would
    // schedule another focus.
    if (m_pageType == page)
        return;
    m_pageType = page;
    if (page == FastSmartSearchManage::PageType::search)
        m_manager.scheduler().schedule(focusDelayMs, this, [this] { Q_EMIT focusRequested(); });
}

void FastSmartAskModel::appeared(bool guideOpen)
{
    GlobalStatus &status = m_manager.status();
    if (guideOpen && !m_defaults.boolValue(shownKey)) {
        status.fromGuide = true;
        m_fromGuide = true;
    } else {
        m_fromGuide = status.fromGuide;
    }
    Analytics::log(GAEvent::fastSmartAsk_search_page_show);
}

void FastSmartAskModel::disappeared()
{
    m_defaults.setValue(shownKey, true);
    m_defaults.synchronize();
    m_manager.status().fromGuide = false;
    m_fromGuide = false;
}

bool FastSmartAskModel::showsTip() const
{
    return m_fromGuide && !m_defaults.boolValue(shownKey);
}

int FastSmartAskModel::inputRowHeight() const
{
    return m_manager.showStyle() == FastSmartSearchManage::ShowStyle::small ? kSmallInputRow
                                                                            : kNormalInputRow;
}

void FastSmartAskModel::runHitAction()
{
    if (m_detached || m_manager.askStatusType.value() == FastSmartSearchManage::AskStatusType::ask)
        return;
    // beginAsk() without text leaves the ask state at `none`, so the page has to be tested as
    // well.
    if (!m_list->hasHitAction() || m_manager.pageType() == FastSmartSearchManage::PageType::result)
        return;
    const QString hit = *m_list->hitPromptId();
    AIPrompt *prompt = nullptr;
    if (m_user) {
        for (AIPrompt *candidate : m_user->prompts()) {
            if (candidate->uniqueId() == hit) {
                prompt = candidate;
                break;
            }
        }
    }
    std::optional<QString> text;
    // Refers to the manager's own field, which beginAsk() empties; `text` takes a copy.
    const QString &search = m_manager.search();
    // With "hello" typed, Ask passes "hello" and logs firstInput 1; a prompt row without the
    // suffix passes no text and logs 0.
    if (!search.isEmpty() && (hit == QuickActionListModel::askActionId ||
                              m_list->selectId().endsWith(QuickActionListModel::useCommandSuffix)))
        text = search;
    Analytics::log(
        GAEvent::fastSmartAsk_use_shortcut_prompt,
        QVariantMap{{QStringLiteral("promptName"), prompt ? prompt->name() : QString()},
                    {QStringLiteral("firstInput"), text ? QStringLiteral("1") : QStringLiteral("0")}});
    // The box goes with the question page: it lets go of the manager before the page turns.
    Q_EMIT handingOver();
    detach();
    m_manager.beginAsk(prompt, text);
}

void FastSmartAskModel::handleEscape(quint32 key)
{
    if (key != QuickAskDesktop::keyEscape || m_manager.pageType() == FastSmartSearchManage::PageType::result)
        return;
    // With text typed, Esc goes no further than this; it takes another Esc on the emptied field to
    // close.
    if (!m_list->realTimeInput().isEmpty()) {
        Q_EMIT clearInputRequested();
        Analytics::log(GAEvent::fastSmartAsk_esc_clear_content);
        return;
    }
    m_manager.context().showStatueAskWindow.send(false);
    Analytics::log(GAEvent::fastSmartAsk_esc_close);
}

QString FastSmartAskModel::escapeTitle() const
{
    // Must use the same test as handleEscape(), or the label would name the wrong action.
    return m_list->realTimeInput().isEmpty() ? tr("Close Window") : tr("Clear Content");
}

bool FastSmartAskModel::runActionEnabled() const
{
    return m_list->hasHitAction();
}
