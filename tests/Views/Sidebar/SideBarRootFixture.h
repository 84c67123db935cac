#pragma once

#include "../Home/HomeFixture.h"
#include "RecordingGlobalHotKeys.h"
#include "SideBarFixture.h"

#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Views/Sidebar/OrbelBarView.h"

// The side bar's root on real parts: a store file with the chat engine (HomeFixture), the side bar's
// managers on a fake desktop with settings of their own (SideBarFixture), recording hot keys in place of
// the X11 ones, and the toggles the hot key asks for.
struct SideBarRootFixture : HomeFixture
{
    SideBarFixture bar;
    ScopedGlobalHotKeys hotKeys;
    int toggles = 0;

    bool start()
    {
        if (!HomeFixture::start())
            return false;
        bar.make();
        bar.context.setChatActions(actions.get());
        return true;
    }

    OrbelBarView::Environment environment()
    {
        return {{bar.context, bar.status, *bar.orbel, bar.links}, view(), [this] { ++toggles; }};
    }

    // A group chat of `owner` with one bot.
    AIDataChatGroup *groupOf(AIUser *owner)
    {
        AIDataChatGroup *made = group({partner(owner)});
        made->setUser(owner);
        view()->saveData();
        return made;
    }

    AIDataChatMessage *message(AIDataChatSession *of, const QString &status = {})
    {
        auto *made = view()->insert<AIDataChatMessage>();
        made->setSession(of);
        made->setChatStatus(status);
        view()->saveData();
        return made;
    }

    // The default hot key, Command+P (Super+P).
    static HotKeyChord defaultChord()
    {
        return HotKeyChord::fromCombo(GlobalStatus::defaultSidebarShortcut());
    }
};
