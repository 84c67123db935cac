/*
 * Gives a bot-list test a store, settings and status kept in a temporary directory, and builders
 * that insert bots into the store's view context. The constructor loads the store and then puts an
 * observer on the shared analytics sink, which the destructor takes off again. The builders do not
 * save, so new bots stay pending inserts until a test saves the context.
 */
#pragma once

#include "Foundation/Log/AnalyticsSink.h"
#include "Foundation/Settings/SettingsStore.h"
#include "App/GlobalStatus.h"
#include "Store/Engine/PersistenceController.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/KestruneModel.h"

#include <QTemporaryDir>

// Bots of a group in a temporary store, a GlobalStatus of their own, and the bot-list events as logged.
struct RobotListFixture
{
    using Kind = PeopleObj::ChatbotType;

    RobotListFixture()
        : settings(dir.filePath(QStringLiteral("settings.conf")))
        , status(settings)
        , controller(dir.filePath(QStringLiteral("store.sqlite")), KestruneModel::model())
    {
        // A store that fails to load ends the test program here, with the reason, since later
        // inserts would have nothing to work on.
        QString error;
        if (!controller.load(&error))
            qFatal("%s", qPrintable(error));
        // The lambda captures this, so it must be gone before events is destroyed; the
        // destructor's body runs before the members go. A "name" that is absent is noted as an
        // empty string.
        observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                if (name == QStringLiteral("groupchat_default_answer_bot"))
                    events.append(
                        parameters.value_or(QVariantMap()).value(QStringLiteral("name")).toString());
            });
    }
    ~RobotListFixture() { AnalyticsSink::instance().removeObserver(observer); }

    // A bot; an empty localId is left unset.
    AIDataChatPeople *bot(const QString &name, Kind kind = Kind::gpt4Bot, const QString &localId = {},
                          const QString &signature = {})
    {
        auto *robot = controller.viewContext()->insert<AIDataChatPeople>();
        robot->setId(Store::newUuid());
        robot->setName(name);
        if (!localId.isEmpty())
            robot->setLocalId(localId);
        if (!signature.isEmpty())
            robot->setSignature(signature);
        robot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, kind));
        return robot;
    }

    // Bots "Bot 1" ... "Bot n" with local ids 1001 ... in that order, signed "Signature of Bot 1" ...
    QList<AIDataChatPeople *> bots(int count)
    {
        QList<AIDataChatPeople *> made;
        for (int i = 1; i <= count; ++i)
            made.append(bot(QStringLiteral("Bot %1").arg(i), Kind::gpt4Bot, QString::number(1000 + i),
                            QStringLiteral("Signature of Bot %1").arg(i)));
        return made;
    }

    static QStringList names(const QList<AIDataChatPeople *> &robots)
    {
        QStringList result;
        for (const AIDataChatPeople *robot : robots)
            result.append(robot ? robot->name() : QStringLiteral("<none>"));
        return result;
    }

    // Members are built in this order: settings and controller take their paths from dir, and
    // status takes settings. dir is also destroyed after them, so the store's directory outlives
    // the store.
    QTemporaryDir dir;
    SettingsStore settings;
    GlobalStatus status;
    PersistenceController controller;
    QStringList events;
    int observer = 0;
};
