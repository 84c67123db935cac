/*
 * Mirrors application settings for a page of switches, a theme choice and a size slider, and
 * passes the user's changes on. appear reads the current values and follow subscribes to three
 * context states, so changes made elsewhere reach the page too. Each setter updates its own copy,
 * tells the context or status, logs the choice and emits changed. The list of disabled
 * applications has its own subscription between listAppear and listDisappear, independent of the
 * page's.
 */
#include "Models/Settings/GeneralPageModel.h"

#include "App/AppContext.h"
#include "App/GlobalStatus.h"
#include "Foundation/Log/DebugLine.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Foundation/Settings/SettingsStore.h"

#include <algorithm>

GeneralPageModel::GeneralPageModel(AppContext &context, GlobalStatus &status, SettingsStore &standard,
                                   QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_status(status)
    , m_standard(standard)
{}

GeneralPageModel::~GeneralPageModel()
{
    // The subscriptions' callbacks use this object, so both sets end here. Both calls do nothing
    // when the page and the list have already disappeared.
    disappear();
    listDisappear();
}

void GeneralPageModel::appear()
{
    m_theme = m_context.currentAppearanceName();
    const QVariant stored = m_standard.value(SettingsKeys::chatContentSizeKey);
    bool isNumber = false;
    // A stored value that is no number leaves isNumber false and is treated like one out of range.
    const double size = stored.toDouble(&isNumber);
    const bool inRange = stored.isValid() && isNumber && size >= GlobalStatus::chatContentSizeMin &&
                         size <= GlobalStatus::chatContentSizeMax;
    // Outside 12..20 (or none) shows 14 and writes nothing until the slider moves.
    m_contentSize = inRange ? float(size) : GlobalStatus::chatContentSizeNormal;
    // A stored 16 takes the slider's path, so it is applied to the status, logged and signalled
    // each time the page appears; a stored 14 needs none of this.
    if (inRange && m_contentSize != GlobalStatus::chatContentSizeNormal)
        setContentSize(m_contentSize);
    follow();
    Q_EMIT changed();
}

void GeneralPageModel::follow()
{
    // Ends the earlier subscriptions first, so that a second appear does not leave two callbacks
    // for one state.
    disappear();
    m_subscriptions = {
        m_context.launchStart.subscribe(this,
                                        [this](bool on) {
                                            m_openAtLogin = on;
                                            Q_EMIT changed();
                                        }),
        m_context.textToolEnabled.subscribe(this,
                                            [this](bool on) {
                                                m_textTools = on;
                                                Q_EMIT changed();
                                            }),
        m_context.orbelEnabled.subscribe(this,
                                         [this](const std::pair<bool, bool> &state) {
                                             // Only the first value of the pair drives the switch;
                                             // the second is not used here.
                                             m_sidebar = state.first;
                                             Q_EMIT changed();
                                         }),
    };
}

void GeneralPageModel::disappear()
{
    // The positions must match the order in follow, because each id belongs to the state that
    // issued it. A state added there needs its line here and a new count. After the clear, a
    // repeated call finds an empty list and does nothing.
    if (m_subscriptions.size() == 3) {
        m_context.launchStart.unsubscribe(m_subscriptions.at(0));
        m_context.textToolEnabled.unsubscribe(m_subscriptions.at(1));
        m_context.orbelEnabled.unsubscribe(m_subscriptions.at(2));
    }
    m_subscriptions.clear();
}

void GeneralPageModel::chooseAppearance(int theme)
{
    // Any value other than light or dark is logged as the system choice.
    m_theme = theme;
    m_context.setAppearance(theme);
    Analytics::log(theme == light  ? GAEvent::setting_color_light
                   : theme == dark ? GAEvent::setting_color_dark
                                   : GAEvent::setting_color_system);
    Q_EMIT changed();
}

void GeneralPageModel::setSidebarEnabled(bool enabled)
{
    // Written as true whether the sidebar is switched on or off: it records that the toggle was
    // used, not its position.
    m_standard.setValue(QLatin1String(showSidebarOpenToggleKey), true);
    m_sidebar = enabled;
    m_context.updateSidebarEnabled(enabled);
    Analytics::log(enabled ? GAEvent::orbel_opened : GAEvent::orbel_closed,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("setting_window")}});
    Q_EMIT changed();
}

void GeneralPageModel::setTextToolsEnabled(bool enabled)
{
    // Set before the context is told, since a false published during that call must win. The other
    // way round, the requested value would overwrite it and the switch would show on.
    m_textTools = enabled;
    // Publishes false at once while the input access is missing (and opens the guide): the switch follows.
    m_context.updateTextToolEnabled(enabled);
    // What is logged is the user's choice, even if the context has already turned it back.
    Analytics::log(enabled ? GAEvent::quick_text_tools_open : GAEvent::quick_text_tools_close,
                   QVariantMap{{QStringLiteral("from"), QStringLiteral("setting")}});
    Q_EMIT changed();
}

void GeneralPageModel::setOpenAtLogin(bool enabled)
{
    // The requested state shows at first; the subscription made in follow corrects it if the
    // context reports another one.
    m_openAtLogin = enabled;
    // The context sends the effective state when the change is done: a refused one turns the switch back.
    m_context.setOpenAtLogin(enabled);
    Analytics::log(enabled ? GAEvent::setting_system_user_login_open : GAEvent::setting_system_user_login_close);
    Q_EMIT changed();
}

void GeneralPageModel::setContentSize(float size)
{
    m_contentSize = size;
    DebugLine::print(QStringLiteral("value: %1").arg(size));
    // The status object receives the size; this class keeps only the copy that the slider shows.
    m_status.setChatContentSize(size);
    // A float's default text: "16.0".
    Analytics::log(GAEvent::settings_general_chattextsize,
                   QVariantMap{{QStringLiteral("fontsize"), QString::number(double(size), 'f', 1)}});
    Q_EMIT changed();
}

QString GeneralPageModel::appName(const QString &bundleId) const
{
    // An identifier that is not listed gives an invalid value, so it is shown as it is, like an
    // entry whose name is not a string.
    const QVariant name = m_context.textToolBlackList().value(bundleId);
    return name.typeId() == QMetaType::QString ? name.toString() : bundleId;
}

void GeneralPageModel::listAppear()
{
    m_appBlackList = m_context.textToolBlackList().keys(); // sorted by identifier
    // A negative id means there is no subscription. Appearing twice therefore reads the list again
    // but subscribes once.
    if (m_disableInfo < 0) {
        m_disableInfo = m_context.textToolDisableInfo.subscribe(this, [this](const QVariantMap &info) {
            const QVariant bundle = info.value(QStringLiteral("bundleId"));
            if (bundle.typeId() != QMetaType::QString || bundle.toString().isEmpty())
                return;
            // The toolbar may report an application that is listed already: one row each.
            if (m_appBlackList.contains(bundle.toString()))
                return;
            // A newly reported application goes to the end of the rows; the sorted order comes
            // back when listAppear next reads the keys.
            m_appBlackList.append(bundle.toString());
            Q_EMIT appBlackListChanged();
        });
    }
    Q_EMIT appBlackListChanged();
}

void GeneralPageModel::listDisappear()
{
    if (m_disableInfo >= 0)
        m_context.textToolDisableInfo.unsubscribe(m_disableInfo);
    // Back to the negative mark, so that a second call does nothing and the next listAppear
    // subscribes again.
    m_disableInfo = -1;
}

void GeneralPageModel::removeApp(const QString &bundleId)
{
    m_context.removeFromTextToolBlackList(bundleId);
    // The rows are a copy of the context's keys, so the removal has to be repeated here.
    m_appBlackList.removeAll(bundleId);
    Q_EMIT appBlackListChanged();
}
