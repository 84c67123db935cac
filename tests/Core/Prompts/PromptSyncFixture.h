/*
 * Gives prompt sync tests a started store with a current user, while PromptSync reads private
 * settings files and Clock stands still. The constructor installs both static hooks and the
 * destructor removes them. A test builds incoming data with record(), puts rows in the store with
 * prompt(), and checks the outcome through withId() and ids().
 */
#pragma once

#include "../../Store/StoreFixture.h"

#include "Core/Prompts/PromptSync.h"
#include "Foundation/Clock.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QTest>

// A store with a current user, settings of its own (both stores) and a fixed clock.
struct PromptSyncFixture
{
    PromptSyncFixture()
        : defaults(store.dir.filePath(QStringLiteral("std.conf")),
                   store.dir.filePath(QStringLiteral("group.conf")))
    {
        PromptSync::setDefaults(&defaults);
        Clock::setSource([] { return Q_INT64_C(1700000000000); });
        store.controller->start();
        // The user appears only some time after start(), so the event loop has to run. A QVERIFY
        // here would leave just the constructor and let the test go on with a null user, hence
        // qFatal.
        if (!QTest::qWaitFor([this] { return store.controller->currentUser() != nullptr; }, 5000))
            qFatal("no current user");
        user = store.controller->currentUser();
    }
    ~PromptSyncFixture()
    {
        // Tasks still running may use the settings and the clock, so they finish before either
        // hook is removed.
        store.controller->drainBackgroundTasks();
        PromptSync::setDefaults(nullptr);
        Clock::setSource({});
    }

    static PromptSync::Record record(qint64 id, const QString &key,
                                     const QStringList &use = {QStringLiteral("ask")},
                                     const QString &name = QString())
    {
        PromptSync::Record r;
        r.id = id;
        r.key = key;
        r.name = name.isEmpty() ? key : name;
        r.content = QStringLiteral("text of ") + r.name;
        r.status = QStringLiteral("Valid");
        r.use = use;
        return r;
    }

    AIPrompt *prompt(const QString &uniqueId, const QString &key, double sortNumber, const QString &text = {})
    {
        auto *row = store.view()->insert<AIPrompt>();
        row->setUniqueId(uniqueId);
        row->setKey(key);
        row->setName(key.isEmpty() ? QStringLiteral("row ") + uniqueId : key);
        row->setPrompt(text);
        row->setSortNumber(sortNumber);
        row->setInUse(AIPrompt::rawValue(AIPrompt::PromptUseScene::chat));
        user->addPromptsObject(row);
        return row;
    }

    AIPrompt *withId(const QString &uniqueId) const
    {
        for (AIPrompt *row : user->prompts()) {
            if (row->uniqueId() == uniqueId)
                return row;
        }
        return nullptr;
    }

    QStringList ids() const
    {
        QStringList list;
        for (AIPrompt *row : user->prompts())
            list.append(row->uniqueId());
        // Sorted as text, so "10" comes before "2"; expected lists must follow that order.
        list.sort();
        return list;
    }

    // Declared before defaults, whose file paths are taken from store.dir during construction.
    StoreFixture store;
    UserDefaultHelper defaults;
    AIUser *user = nullptr;
};
