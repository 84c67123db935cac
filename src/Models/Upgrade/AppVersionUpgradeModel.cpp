/*
 * Feeds the new-version prompt from the remote configuration and writes the user's answer back to
 * it. The announcement is cached in m_content, while the version and the kind of update are read
 * from the configuration when asked for. A change of any of the three emits changed(), upon which
 * a view can read them again.
 */
#include "Models/Upgrade/AppVersionUpgradeModel.h"

#include "App/AppContext.h"
#include "Foundation/Log/GAEvent.h"

using UpgradMenu = AppRemoteConfig::UpgradMenu;

AppVersionUpgradeModel::AppVersionUpgradeModel(AppRemoteConfig &config, AppContext &context, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_context(context)
    , m_content(tr("We invite you to experience the new,\nfaster and more stable version."))
{
    m_config.showUpgradContent.subscribe(this, [this](const QString &text) {
        m_content = text;
        Q_EMIT changed();
    });
    m_config.showUpgradVersion.subscribe(this, [this](const QString &) { Q_EMIT changed(); });
    m_config.showUpgrad.subscribe(this, [this](UpgradMenu) { Q_EMIT changed(); });
}

QString AppVersionUpgradeModel::versionText() const
{
    return QLatin1Char('V') + m_config.showUpgradVersion.value();
}

bool AppVersionUpgradeModel::offersLater() const
{
    return m_config.showUpgrad.value() != UpgradMenu::force;
}

void AppVersionUpgradeModel::updateNow()
{
    m_context.openSystemSettings(m_context.downloadPageURL().toString());
    // A forced update keeps its state, so acceptWindowClose goes on refusing after the download
    // page was opened.
    if (m_config.showUpgrad.value() != UpgradMenu::force)
        m_config.setShowUpgrad(UpgradMenu::close);
    m_context.loginState.send(m_context.loginState.value());
    Analytics::log(GAEvent::Upgrade_selected);
    // Reads upgradSate, since showUpgrad was just set to close for an unforced prompt.
    if (m_config.upgradSate.value() == UpgradMenu::general)
        Q_EMIT closeRequested();
    else
        m_config.clearDismissal();
}

void AppVersionUpgradeModel::maybeLater()
{
    m_config.setShowUpgrad(UpgradMenu::close);
    Q_EMIT closeRequested();
    Analytics::log(GAEvent::Upgrade_cancel);
}

// Emits no closeRequested, unlike maybeLater: the window is already closing and only needs the
// answer.
bool AppVersionUpgradeModel::acceptWindowClose()
{
    if (m_config.showUpgrad.value() == UpgradMenu::force)
        return false;
    m_config.setShowUpgrad(UpgradMenu::close);
    Analytics::log(GAEvent::Upgrade_cancel);
    return true;
}
