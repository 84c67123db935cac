/*
 * Keeps two switch values in step with the app context in both directions. A user's change goes
 * out through the change methods; while mirroring, the context's reports come back through two
 * subscriptions into the private setters. Those setters ignore an equal value, so the echo of a
 * user's own change emits no second signal.
 */
#include "Models/Home/KSHomeLeftModel.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"

namespace {
const QString sidebarToggleKey = QStringLiteral("ShowSidebarOpenToggleKey");
const QString textToolToggleKey = QStringLiteral("ShowTextToolToggleKey");

QVariantMap fromHomeWindow()
{
    return {{QStringLiteral("from"), QStringLiteral("home_window")}};
}

void markTouched(AppContext &context, const QString &key)
{
    SettingsStore &standard = context.defaults().localStorage();
    standard.setValue(key, true);
    standard.synchronize();
}
} // namespace

KSHomeLeftModel::KSHomeLeftModel(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{}

KSHomeLeftModel::~KSHomeLeftModel()
{
    stopMirroring();
}

void KSHomeLeftModel::changeOrbelOpend(bool value)
{
    markTouched(m_context, sidebarToggleKey);
    setOrbelOpend(value);
    m_context.updateSidebarEnabled(value);
    Analytics::log(value ? GAEvent::orbel_opened : GAEvent::orbel_closed, fromHomeWindow());
}

void KSHomeLeftModel::changeOpenTextTool(bool value)
{
    markTouched(m_context, textToolToggleKey);
    // Moved before the context is told: a refusal reported during that call then finds true and
    // sets false. Done afterwards, this line would overwrite the refusal.
    setOpenTextTool(value);
    // Without the permission the context opens its guide and reports false, which moves the switch back;
    // the event still tells what the user chose.
    m_context.updateTextToolEnabled(value);
    Analytics::log(value ? GAEvent::quick_text_tools_open : GAEvent::quick_text_tools_close, fromHomeWindow());
}

void KSHomeLeftModel::startMirroring()
{
    // An id below 0 means no subscription is held, so a second start without a stop adds nothing.
    if (m_textToolSubscription < 0)
        m_textToolSubscription = m_context.textToolEnabled.subscribe(this, [this](bool enabled) {
            setOpenTextTool(enabled);
            // The flag is set by the first report of true, and a later false leaves it set. If the
            // switch was off, that first report emits changed() twice: once in the setter, once
            // here.
            if (enabled && !m_showOpenTextToolRedDot) {
                m_showOpenTextToolRedDot = true;
                Q_EMIT changed();
            }
        });
    if (m_orbelSubscription < 0)
        m_orbelSubscription = m_context.orbelEnabled.subscribe(
            this, [this](const std::pair<bool, bool> &enabled) { setOrbelOpend(enabled.first); });
}

void KSHomeLeftModel::stopMirroring()
{
    if (m_textToolSubscription >= 0)
        m_context.textToolEnabled.unsubscribe(m_textToolSubscription);
    if (m_orbelSubscription >= 0)
        m_context.orbelEnabled.unsubscribe(m_orbelSubscription);
    // Back to -1, so that mirroring can start again, and a second stop, such as the destructor's
    // after a hide, unsubscribes nothing.
    m_textToolSubscription = -1;
    m_orbelSubscription = -1;
}

void KSHomeLeftModel::logTabClick(TabIndex tab)
{
    Analytics::log(GAEvent::Tab_switch_click,
                   QVariantMap{{QStringLiteral("type"), tab == TabIndex::chat ? QStringLiteral("chat") : QStringLiteral("contact")}});
}

void KSHomeLeftModel::setOrbelOpend(bool value)
{
    if (value == m_orbelOpend)
        return;
    m_orbelOpend = value;
    Q_EMIT changed();
}

void KSHomeLeftModel::setOpenTextTool(bool value)
{
    if (value == m_openTextTool)
        return;
    m_openTextTool = value;
    Q_EMIT changed();
}
