/*
 * Keeps one factory per page in a shared map; registering a page again replaces its earlier
 * factory.
 */
#include "Views/Settings/SettingsPageRegistry.h"

SettingsPageRegistry &SettingsPageRegistry::shared()
{
    static SettingsPageRegistry registry;
    return registry;
}

void SettingsPageRegistry::registerPage(Page page, Factory factory)
{
    if (factory)
        m_factories.insert(page, std::move(factory));
    else
        m_factories.remove(page);
}
