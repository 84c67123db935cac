#pragma once

#include "../../Core/Chat/ChatEngineFixture.h"

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "Core/Chat/ChatStatus.h"
#include "App/AppContext.h"
#include "App/Links/CommentOnStarLink.h"
#include "App/GlobalStatus.h"
#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"
#include "Models/Chat/KSChatInputViewModel.h"

#include <QPair>
#include <QTest>

// A chat input's surroundings on real parts: the chat engine on a store file streaming from the fake
// service, an app-wide context of its own (its settings are the engine's) with that engine and a rating
// prompt that counts its checks, a GlobalStatus of its own, and the analytics events as logged.
class InputEngineFixture
{
public:
    using Kind = PeopleObj::ChatbotType;

    struct RecordingRating : CommentOnStarLink
    {
        void checkRatingPrompt(bool alert) override { checks.append(alert); }
        QList<bool> checks;
    };

    InputEngineFixture() = default;
    ~InputEngineFixture()
    {
        AnalyticsSink::instance().removeObserver(m_observer);
        if (context)
            context->setChatActions(nullptr);
    }

    bool start()
    {
        if (!chat.start())
            return false;
        context = std::make_unique<AppContext>(*chat.defaults);
        context->setChatActions(chat.actions.get());
        context->setCommentOnStar(&rating);
        status = std::make_unique<GlobalStatus>(chat.defaults->localStorage());
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                events.append({name, parameters.value_or(QVariantMap())});
            });
        user = chat.view()->insert<AIUser>();
        user->setId(QStringLiteral("input-user"));
        return true;
    }

    KSChatInputViewModel::Environment environment() { return {*context, *status}; }
    SettingsStore &settings() { return chat.defaults->localStorage(); }

    // A bot of `kind` answering with `model`; a local id makes it a built-in bot with a service id.
    AIDataChatPeople *bot(const QString &name, Kind kind = Kind::gpt4Bot, const QString &localId = {},
                          const QString &model = QStringLiteral("gpt-4"))
    {
        AIDataChatPeople *made = chat.bot(model);
        made->setName(name);
        made->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, kind));
        if (!localId.isEmpty())
            made->setLocalId(localId);
        return made;
    }
    AIDataChatGroup *group(const QList<AIDataChatPeople *> &members) { return chat.group(members); }
    AIDataChatSession *session(AIDataContact *recipient) { return chat.session(recipient); }

    // A prompt of the user offered in chat.
    AIPrompt *prompt(const QString &name, const QString &text = {}, double sortNumber = 0)
    {
        auto *made = chat.view()->insert<AIPrompt>();
        made->setName(name);
        made->setUniqueId(name);
        made->setPrompt(text);
        made->setInUse(QStringLiteral("<<chat>>"));
        made->setSortNumber(sortNumber);
        user->addPromptsObject(made);
        return made;
    }
    void addApiConfig() { user->addApiConfigsObject(chat.view()->insert<AIApiConfig>()); }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto &event : events)
            names.append(event.first);
        return names;
    }
    QVariantMap event(const QString &name) const
    {
        for (const auto &event : events) {
            if (event.first == name)
                return event.second;
        }
        return {};
    }

    // Waits until the session's request has ended, so the next test starts idle.
    void waitIdle(AIDataChatSession *session)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!chat.engine->currentSessions().contains(session->id()) &&
                                     !ChatStatus::isBusy(session->chatStatus()),
                                 10000);
    }

    ChatEngineFixture chat;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<GlobalStatus> status;
    RecordingRating rating;
    AIUser *user = nullptr;
    QList<QPair<QString, QVariantMap>> events;

private:
    int m_observer = 0;
};
