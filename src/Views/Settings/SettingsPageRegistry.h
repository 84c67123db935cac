#pragma once

#include "App/GlobalStatus.h"

#include <QHash>

#include <functional>

class AIUser;
class QWidget;

// The settings pages that other areas own register here (General, Shortcuts, Prompts, About). A page
// without a factory has no side-bar entry; the window builds a page once, on its first choice, with the
// user whose prompts and account the pages show (null when the store has none yet).
class SettingsPageRegistry
{
public:
    using Page = GlobalStatus::SettingsPage;
    using Factory = std::function<QWidget *(AIUser *user, QWidget *parent)>;

    static SettingsPageRegistry &shared();

    // An empty factory removes the page.
    void registerPage(Page page, Factory factory);
    bool contains(Page page) const { return m_factories.contains(page); }
    Factory factory(Page page) const { return m_factories.value(page); }

private:
    QHash<Page, Factory> m_factories;
};
