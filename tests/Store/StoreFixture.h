/*
 * Opens a real store file in a temporary folder and replaces the store's outside calls with
 * lambdas that count or record in the fixture's own fields. Tests set fields such as production to
 * steer the answers and read the counters afterwards. The environment is shared by the whole
 * process, so a newer fixture takes these hooks over from an older one.
 */
#pragma once

#include "Store/Engine/PersistenceController.h"
#include "Store/Entities/KestruneModel.h"
#include "Store/Entities/StoreEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// A store of the program's model in a temporary folder, with the store's outside calls recorded.
struct StoreFixture
{
    // The lambdas capture this, so the fixture must stay at its address and outlive the store work
    // that calls them.
    StoreFixture()
    {
        StoreEnvironment &environment = StoreEnvironment::shared();
        environment.deviceId = [] { return QStringLiteral("DEVICE-1"); };
        environment.languageCode = [] { return QStringLiteral("en"); };
        environment.isProductionService = [this] { return production; };
        environment.lastChatRobotID = [this] { return lastChat; };
        environment.saveLastChatRobotID = [this](const QString &id) { lastChat = id; };
        environment.startUserDataManager = [this](AIUser *) { ++starts; };
        environment.restartUserDataManager = [this](AIUser *) { ++restarts; };
        environment.clearListSelection = [this] { ++selectionsCleared; };
        environment.storeSecret = [this](const QString &name, const QString &secret,
                                         const std::function<void(bool)> &done) {
            // Answers at once, before the call returns, and always with success.
            secrets.insert(name, secret);
            if (done)
                done(true);
        };
        // Set anew each time, so a file chosen by useResource() does not carry over to the next
        // fixture.
        environment.defaultUserResource = QStringLiteral(":/defaultUser.geojson");
        open();
    }

    void open()
    {
        // Closes the old controller first; assignment alone would build the new one while the old
        // still had the file open. A test can thus call open() again to read back what was saved.
        controller.reset();
        controller = std::make_unique<PersistenceController>(dir.filePath(QStringLiteral("store.sqlite")),
                                                             KestruneModel::model());
        QString error;
        if (!controller->load(&error))
            qFatal("%s", qPrintable(error));
    }

    // Belongs to the controller, so a pointer kept from before open() is no longer valid.
    ManagedObjectContext *view() const { return controller->viewContext(); }

    // Writes a default contacts file and points the store at it.
    void useResource(const QJsonObject &resource)
    {
        const QString path = dir.filePath(QStringLiteral("defaultUser.geojson"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(QJsonDocument(resource).toJson());
        StoreEnvironment::shared().defaultUserResource = path;
    }

    // The id is a QJsonValue, so it can be a number or a string. For example, bot(7, "x", 2) gives
    // Avatar "logo_x" and a nested PeopleType of 1 with ChatbotType 2.
    static QJsonObject bot(const QJsonValue &id, const QString &name, int chatbotType)
    {
        return {{QStringLiteral("ID"), id},
                {QStringLiteral("Name"), name},
                {QStringLiteral("Avatar"), QStringLiteral("logo_") + name},
                {QStringLiteral("Category"), QStringLiteral("Communication")},
                {QStringLiteral("PeopleType"), QJsonObject{{QStringLiteral("PeopleType"), 1},
                                                           {QStringLiteral("ChatbotType"), chatbotType}}},
                {QStringLiteral("Add"), true}};
    }

    // Declared before the controller and so destroyed after it: the store closes before its folder
    // is removed.
    QTemporaryDir dir;
    std::unique_ptr<PersistenceController> controller;
    bool production = true;
    // Empty until a test or the store sets it, which differs from a saved empty id.
    std::optional<QString> lastChat;
    int starts = 0;
    int restarts = 0;
    int selectionsCleared = 0;
    QHash<QString, QString> secrets;
};
