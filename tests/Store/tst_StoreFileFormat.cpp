/*
 * Checks the store's SQLite file from two sides: through the entity objects of a managed object
 * context, and through separate QSQLITE connections that read the tables directly. Expected values
 * are derived from attribute and entity names, so the writing code and the read-back checks share
 * one rule instead of a list of literals. The dump helpers turn schema and rows into ordered text
 * that can be compared whole. Each test builds its own StoreFixture, and those that need the old
 * file call openFixture before they read it.
 */
#include "StoreFixture.h"

#include "Store/Entities/AIApiConfig.h"
#include "Store/Entities/AIAttachment.h"
#include "Store/Entities/AIDataChatCategory.h"
#include "Store/Entities/AIDataChatGroup.h"
#include "Store/Entities/AIDataChatMessage.h"
#include "Store/Entities/AIDataChatModel.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIPDF.h"
#include "Store/Entities/AIPDFMessage.h"
#include "Store/Entities/AIPDFModule.h"
#include "Store/Entities/AIPrompt.h"
#include "Store/Entities/AIUser.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

// The store file keeps its format: a file written by an earlier build (fixtures/every-entity.sqlite, one
// record of each entity with every attribute set, made with fillSample below) reads back whole, the schema
// is brought to the current one (fixtures/schema.sql), and the same records written now give the same rows.
namespace {
// Attributes written through their typed setters (JSON value objects), and the one never written.
const QSet<QString> typedAttributes{QStringLiteral("avatar"),         QStringLiteral("gender"),
                                    QStringLiteral("peopleType"),     QStringLiteral("source"),
                                    QStringLiteral("supportApiType"), QStringLiteral("sourceType")};
// fill leaves this attribute alone, so it stays null in the AIApiConfig record. The general
// read-back test has to skip it, and the typed test checks that it reads as null.
const QString neverWritten = QStringLiteral("chatGPTApiKey");

// The value depends only on the attribute's name and type and on the entity, so it can be computed
// again when reading. Text "id" of AIUser gives "id@AIUser"; renaming an attribute or entity
// changes the expected value and no longer matches the fixture.
QVariant sampleValue(const QString &entity, const Attribute &attribute)
{
    const QString text = attribute.name + QLatin1Char('@') + entity;
    switch (attribute.type) {
    case AttributeType::Text:
        return text;
    case AttributeType::Data:
        // The explicit length 2 keeps the zero byte, which would otherwise end the literal. A zero
        // byte and a byte that is not valid UTF-8 show whether binary data is cut short or treated
        // as text on its way through the store.
        return QByteArray(text.toUtf8() + QByteArray("\0\xff", 2));
    case AttributeType::Bool:
        return true;
    case AttributeType::Integer:
        // The sum does not fit in 32 bits, so a narrowing anywhere on the path shows up. The cast
        // comes first because shifting a plain int by 40 is undefined. "creatorNum" has 10
        // characters and gives 2^40 + 10.
        return (qint64(1) << 40) + attribute.name.size();
    case AttributeType::Double:
        // A quarter is exact in binary, so the value can be compared without rounding trouble:
        // "updateTime" has 10 characters and gives 10.25.
        return attribute.name.size() + 0.25;
    }
    // Reached only by a type without a case above; the result is then an invalid QVariant.
    return {};
}

// The model is built once, on first use, and handed out by reference; the static keeps that
// reference valid for the whole run.
const StoreModel &model()
{
    static const StoreModel instance = KestruneModel::model();
    return instance;
}

// Sets the attributes that take plain values. Typed ones are matched by name alone, whichever
// entity they belong to, and stay unset until a caller uses their setter; a new typed attribute
// has to be added to typedAttributes, or it gets a plain sample here.
void fill(ManagedObject *object)
{
    for (const Attribute &attribute : model().attributes(object->entityName())) {
        if (!typedAttributes.contains(attribute.name) && attribute.name != neverWritten)
            object->setValue(attribute.name, sampleValue(object->entityName(), attribute));
    }
}

// Inserts first and fills second, since fill takes the entity name from the object itself. Callers
// that want another value, such as the answer's id, must set it after this call.
template <class T> T *make(ManagedObjectContext *context)
{
    T *object = context->insert<T>();
    fill(object);
    return object;
}

// Used both when writing and when checking the bot's avatar. The fixture file holds this value, so
// changing it here breaks the read-back test.
AvatarObj sampleAvatar()
{
    return AvatarObj::url(QUrl(QStringLiteral("https://127.0.0.1/a.png")));
}

// One record of every entity, every attribute set, every relationship used.
void fillSample(ManagedObjectContext *context)
{
    auto *user = make<AIUser>(context);
    user->setAvatar(AvatarObj::name(QStringLiteral("logo_user")));
    user->setGender(GenderObj(GenderObj::Gender::women));
    auto *bot = make<AIDataChatPeople>(context);
    bot->setPeopleType(PeopleObj(PeopleObj::PeopleType::robot, PeopleObj::ChatbotType::claude2Bot));
    bot->setAvatar(sampleAvatar());
    bot->setGender(GenderObj(GenderObj::Gender::men));
    bot->setSource(SourceObj(SourceObj::Source::customAdd));
    auto *group = make<AIDataChatGroup>(context);
    // This plain contact belongs to nobody. It is here because the read-back test demands at least
    // one record whose own entity is exactly AIDataContact, which the bot and the group do not
    // satisfy.
    make<AIDataContact>(context);
    user->addContactsObject(bot);
    user->addContactsObject(group);
    group->addPeopleObject(bot);
    bot->setServiceModel(make<AIDataChatModel>(context));
    make<AIDataChatCategory>(context)->addPeopleObject(bot);
    auto *prompt = make<AIPrompt>(context);
    prompt->setUser(user);
    bot->setAiprompt(prompt);
    auto *session = make<AIDataChatSession>(context);
    session->setChatRecipient(group);
    auto *question = make<AIDataChatMessage>(context);
    question->setSupportApiType(SupportApiObj(SupportApiObj::SupportApiType::webApi));
    question->setSourceType(ChatSourceObj(ChatSourceObj::SourceType::me));
    question->setRelatedRecipient(bot);
    question->setPrompt(prompt);
    auto *answer = make<AIDataChatMessage>(context);
    // make gave both messages the same id, "id@AIDataChatMessage". Replacing one of them lets the
    // tests tell answer from question without relying on their order in the session.
    answer->setId(QStringLiteral("answer"));
    answer->setAskMessage(question);
    session->addMessagesObject(question);
    session->addMessagesObject(answer);
    make<AIApiConfig>(context)->setUser(user);
    make<AIAttachment>(context);
    auto *module = make<AIPDFModule>(context);
    module->setUser(user);
    make<AIPDF>(context)->setPdfmodule(module);
    make<AIPDFMessage>(context)->setPdfmodule(module);
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(":/fixtures/") + name;
}

// A file that cannot be opened gives an empty array, the same as an empty file, so the caller has
// to check for emptiness before comparing.
QByteArray readFixture(const QString &name)
{
    QFile file(fixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every table, index and trigger with its SQL, in name order.
QString schemaDump(const QString &path)
{
    QString dump;
    {
        // The inner block destroys the database handle and its queries before removeDatabase runs;
        // Qt warns about a connection still in use if any of them outlives that call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
        db.setDatabaseName(path);
        db.open();
        // A QSqlQuery given its text and a database runs at once, so no exec call follows. Each
        // row becomes "type|name|tbl_name|sql;", and a null sql, as SQLite has for the indexes it
        // makes itself, becomes empty text.
        QSqlQuery query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY name"),
                        db);
        while (query.next()) {
            for (int i = 0; i < 4; ++i)
                dump += query.value(i).toString() + (i == 3 ? QStringLiteral(";\n") : QStringLiteral("|"));
        }
        // The user version is not listed in sqlite_master, so it is read separately and added as
        // the last line. A store with equal tables but another version number therefore still
        // differs.
        QSqlQuery version(QStringLiteral("PRAGMA user_version"), db);
        version.next();
        dump += QStringLiteral("user_version=%1\n").arg(version.value(0).toInt());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("dump"));
    return dump;
}

// Each table's rows as text, with every column's SQLite type; keys (random at insert) left out, sorted.
QStringList rowsDump(const QString &path)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery tables(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), db);
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QStringList columns;
            // For each table, pk is nonzero for primary key columns and the second query names the
            // foreign key columns. Both kinds are dropped because their values differ from one run
            // to the next.
            QSqlQuery info(QStringLiteral("SELECT name, pk FROM pragma_table_info('%1')").arg(table), db);
            QSqlQuery keys(QStringLiteral("SELECT \"from\" FROM pragma_foreign_key_list('%1')").arg(table),
                           db);
            QSet<QString> foreign;
            while (keys.next())
                foreign.insert(keys.value(0).toString());
            while (info.next()) {
                const QString column = info.value(0).toString();
                if (info.value(1).toInt() == 0 && !foreign.contains(column))
                    columns.append(QStringLiteral("typeof(\"%1\") || ':' || quote(\"%1\")").arg(column));
            }
            // Link tables hold keys alone: their row count is what they keep.
            // Each file has its own store id: of the store's own table the keys alone.
            if (table == QLatin1String("orbel_store_meta"))
                columns = QStringList{QStringLiteral("key")};
            // Each remaining column becomes its storage type and its quoted value, so a true flag
            // reads "integer:1". quote turns NULL into the word NULL and a blob into hex, which
            // keeps one null column from making the whole concatenation null.
            const QString select = columns.isEmpty()
                                       ? QStringLiteral("SELECT 'row' FROM \"%1\"").arg(table)
                                       : QStringLiteral("SELECT %1 FROM \"%2\"")
                                             .arg(columns.join(QStringLiteral(" || ' ' || ")), table);
            QSqlQuery query(select, db);
            while (query.next())
                rows.append(table + QLatin1Char(' ') + query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rows"));
    // Sorting removes the effect of table order and of row order, which would otherwise follow the
    // random keys.
    rows.sort();
    return rows;
}

// Gives null when there is no such object and also when there are several, so a wrong count is
// noticed as well as a missing record.
template <class T> T *only(ManagedObjectContext *context)
{
    const QList<T *> all = context->fetch<T>();
    return all.size() == 1 ? all.first() : nullptr;
}
} // namespace

// Qt Test runs the private slots as tests. openFixture takes an argument and is a helper, so it
// stays in the plain private section above them.
class tst_StoreFileFormat : public QObject
{
    Q_OBJECT
private:
    // The fixture copied out, opened by this build.
    void openFixture(StoreFixture &store)
    {
        // The controller is dropped before the file beneath it is replaced. The old file must then
        // be removed, because QFile::copy refuses to overwrite an existing one.
        store.controller.reset();
        const QString path = store.dir.filePath(QStringLiteral("store.sqlite"));
        QFile::remove(path);
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("every-entity.sqlite")), path));
        // A file copied out of Qt resources is read-only. The store needs write access to bring
        // the schema up to date when it opens.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        store.open();
    }

private Q_SLOTS:
    void schemaIsUnchanged()
    {
        StoreFixture store;
        // An unreadable fixture comes back empty, so the check after this line reports that case
        // by itself instead of as a schema difference. The same text is then compared twice: with
        // a newly made store and with the old file after opening.
        const QString expected = QString::fromUtf8(readFixture(QStringLiteral("schema.sql")));
        QVERIFY(!expected.isEmpty());
        QCOMPARE(schemaDump(store.dir.filePath(QStringLiteral("store.sqlite"))), expected);
        openFixture(store);
        QCOMPARE(schemaDump(store.dir.filePath(QStringLiteral("store.sqlite"))), expected);
    }

    // Each attribute of the model has its column in the tables the migrations make, of its kind; each column
    // is an attribute, a to-one or a key. A misspelt attribute shows here.
    void attributesMatchTheTables()
    {
        StoreFixture store;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("columns"));
        db.setDatabaseName(store.dir.filePath(QStringLiteral("store.sqlite")));
        QVERIFY(db.open());
        // Per table, the columns that no attribute or to-one has accounted for yet. Entities take
        // names out of it as the loop goes, and whatever is left at the end is a column the model
        // does not know.
        QHash<QString, QSet<QString>> unclaimed;
        for (const QString &entity : model().entityNames()) {
            // Entities with a common root share one table. Its set is therefore filled only when
            // the table is first met; filling it again for a later entity would bring back columns
            // already claimed.
            const QString table = model().rootOf(entity);
            QHash<QString, QString> columns;
            QSqlQuery info(
                QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('%1')")
                    .arg(table),
                db);
            while (info.next()) {
                columns.insert(
                    info.value(0).toString(),
                    QStringList{info.value(1).toString(), info.value(2).toString(), info.value(3).toString()}
                        .join(QLatin1Char(' ')));
            }
            if (!unclaimed.contains(table)) {
                unclaimed.insert(table, QSet<QString>(columns.keyBegin(), columns.keyEnd()) -
                                            QSet<QString>{QStringLiteral("pk"), QStringLiteral("entity")});
            }
            for (const Attribute &attribute : model().attributes(entity)) {
                // Each text is the column's type, its not-null flag and its default. Text and data
                // columns may be null and have no default, which leaves "TEXT 0 " with a trailing
                // space; numbers and flags are not null and default to 0.
                static const QHash<AttributeType, QString> kinds{
                    {AttributeType::Text, QStringLiteral("TEXT 0 ")},
                    {AttributeType::Data, QStringLiteral("BLOB 0 ")},
                    {AttributeType::Bool, QStringLiteral("INTEGER 1 0")},
                    {AttributeType::Integer, QStringLiteral("INTEGER 1 0")},
                    {AttributeType::Double, QStringLiteral("REAL 1 0")}};
                // Both sides carry the entity and attribute name, so a failure says which column
                // is at fault. A column that does not exist shows as "missing".
                QCOMPARE(entity + QLatin1Char('.') + attribute.name + QLatin1Char(' ') +
                             columns.value(attribute.name, QStringLiteral("missing")),
                         entity + QLatin1Char('.') + attribute.name + QLatin1Char(' ') +
                             kinds.value(attribute.type));
                unclaimed[table].remove(attribute.name);
            }
            for (const ToOne &relationship : model().toOnes(entity))
                unclaimed[table].remove(relationship.name);
        }
        db.close();
        for (auto it = unclaimed.cbegin(); it != unclaimed.cend(); ++it)
            QVERIFY2(it->isEmpty(),
                     qPrintable(it.key() + QStringLiteral(": ") + it->values().join(QLatin1Char(' '))));
    }

    void everyAttributeReadsBack()
    {
        StoreFixture store;
        openFixture(store);
        ManagedObjectContext *context = store.view();
        int checked = 0;
        for (const QString &entity : model().entityNames()) {
            FetchRequest request;
            request.entityName = entity;
            QList<ManagedObject *> objects;
            for (ManagedObject *object : context->execute(request)) {
                // Only records of exactly this entity are kept, because the expected value
                // contains the entity name: a person found through a contact request would hold
                // "@AIDataChatPeople", not "@AIDataContact".
                if (object->entityName() == entity)
                    objects.append(object);
            }
            QVERIFY2(!objects.isEmpty(), qPrintable(entity));
            for (ManagedObject *object : objects) {
                for (const Attribute &attribute : model().attributes(entity)) {
                    if (typedAttributes.contains(attribute.name) || attribute.name == neverWritten)
                        continue;
                    // fillSample replaced the id of one message, so that single value does not
                    // follow the sample rule. The other message's id is still compared.
                    if (entity == AIDataChatMessage::entityName() && attribute.name == QLatin1String("id") &&
                        object->value(attribute.name) == QStringLiteral("answer"))
                        continue;
                    QCOMPARE(object->value(attribute.name), sampleValue(entity, attribute));
                    ++checked;
                }
            }
        }
        // Guards against a pass in which the loops compared little or nothing, for example because
        // the model listed few attributes.
        QVERIFY(checked > 150);
    }

    void typedAccessorsAndRelationshipsReadBack()
    {
        StoreFixture store;
        openFixture(store);
        ManagedObjectContext *context = store.view();
        auto *user = only<AIUser>(context);
        auto *bot = only<AIDataChatPeople>(context);
        auto *group = only<AIDataChatGroup>(context);
        auto *session = only<AIDataChatSession>(context);
        auto *prompt = only<AIPrompt>(context);
        auto *module = only<AIPDFModule>(context);
        // only gives null for a missing or repeated record, so this check must come before the
        // first dereference below.
        QVERIFY(user && bot && group && session && prompt && module);

        QVERIFY(user->isDefault());
        QCOMPARE(user->id(), QStringLiteral("id@AIUser"));
        QCOMPARE(user->avatar()->payload(), QStringLiteral("logo_user"));
        QCOMPARE(user->gender()->gender(), GenderObj::Gender::women);
        QCOMPARE(user->updateTime(), 10.25);
        QCOMPARE(bot->peopleType()->chatbotType(), PeopleObj::ChatbotType::claude2Bot);
        QCOMPARE(bot->avatar()->toStored(), sampleAvatar().toStored());
        QCOMPARE(bot->gender()->gender(), GenderObj::Gender::men);
        QCOMPARE(bot->source()->source(), SourceObj::Source::customAdd);
        QCOMPARE(bot->name(), QStringLiteral("name@AIDataChatPeople"));
        QCOMPARE(bot->creatorNum(), (qint64(1) << 40) + 10);
        QCOMPARE(bot->recentChatImageData(),
                 QByteArray("recentChatImageData@AIDataChatPeople") + QByteArray("\0\xff", 2));
        QVERIFY(bot->like() && bot->top());
        QCOMPARE(group->defaultRobotId(), QStringLiteral("defaultRobotId@AIDataChatGroup"));
        QCOMPARE(session->nameEdited(), true);
        QCOMPARE(prompt->barSortIndex(), (qint64(1) << 40) + 12);
        // The name "webUseModelData" is 15 characters long; the stored blob goes on with the
        // entity name and the two extra bytes.
        QCOMPARE(only<AIApiConfig>(context)->webUseModelData().left(15), QByteArray("webUseModelData"));
        QVERIFY(only<AIApiConfig>(context)->value(neverWritten).isNull());
        QCOMPARE(only<AIAttachment>(context)->remoteUrl(), QStringLiteral("remoteUrl@AIAttachment"));
        QCOMPARE(only<AIPDF>(context)->progress(), 8.25);
        QVERIFY(only<AIPDFMessage>(context)->owner());
        QCOMPARE(only<AIDataChatModel>(context)->level(), (qint64(1) << 40) + 5);

        // From here both ends of each relationship are checked, including ends that fillSample
        // never set itself: bot->user() follows from addContactsObject. The contacts are the bot
        // and the group; the plain contact was never added.
        QCOMPARE(user->contacts().size(), 2);
        QCOMPARE(user->chatPeople(), QList<AIDataChatPeople *>{bot});
        QCOMPARE(user->chatGroups(), QList<AIDataChatGroup *>{group});
        QCOMPARE(user->prompts(), QList<AIPrompt *>{prompt});
        QCOMPARE(user->apiConfig(), only<AIApiConfig>(context));
        QCOMPARE(user->pdfmodules(), QList<AIPDFModule *>{module});
        QCOMPARE(bot->user(), user);
        QCOMPARE(bot->aiprompt(), prompt);
        QCOMPARE(bot->serviceModel(), only<AIDataChatModel>(context));
        QCOMPARE(only<AIDataChatModel>(context)->robots(), QList<AIDataChatPeople *>{bot});
        QCOMPARE(bot->category(), QList<AIDataChatCategory *>{only<AIDataChatCategory>(context)});
        QCOMPARE(only<AIDataChatCategory>(context)->people(), QList<AIDataChatPeople *>{bot});
        QCOMPARE(bot->inGroups(), QList<AIDataChatGroup *>{group});
        QCOMPARE(group->people(), QList<AIDataChatPeople *>{bot});
        QCOMPARE(group->sessions(), QList<AIDataChatSession *>{session});
        QCOMPARE(session->chatRecipient(), group);
        QCOMPARE(module->pdfs(), QList<AIPDF *>{only<AIPDF>(context)});
        QCOMPARE(module->messages(), QList<AIPDFMessage *>{only<AIPDFMessage>(context)});
        QCOMPARE(only<AIPDF>(context)->pdfmodule(), module);
        QCOMPARE(only<AIPDFMessage>(context)->pdfmodule(), module);
        QCOMPARE(module->user(), user);
        QCOMPARE(prompt->user(), user);

        const QList<AIDataChatMessage *> messages = session->messages();
        QCOMPARE(messages.size(), 2);
        // The order of the messages is not assumed; the replaced id decides which one is the
        // answer.
        AIDataChatMessage *answer = messages[0]->id() == QLatin1String("answer") ? messages[0] : messages[1];
        AIDataChatMessage *question = answer == messages[0] ? messages[1] : messages[0];
        QCOMPARE(answer->askMessage(), question);
        QCOMPARE(question->anwsers(), QList<AIDataChatMessage *>{answer});
        QCOMPARE(question->session(), session);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(question->relatedRecipient(), static_cast<AIDataContact *>(bot));
        QCOMPARE(bot->messages(), QList<AIDataChatMessage *>{question});
        QCOMPARE(question->prompt(), prompt);
        QCOMPARE(question->supportApiType()->supportApiType(), SupportApiObj::SupportApiType::webApi);
        QCOMPARE(question->sourceType()->source(), ChatSourceObj::SourceType::me);
        // The answer was never given this typed value, and an unset one must read as none, not as
        // a default object.
        QVERIFY(!answer->supportApiType());
    }

    void theSameRecordsWriteTheSameRows()
    {
        StoreFixture store;
        fillSample(store.view());
        // Saving comes before the dump because rowsDump reads through its own connection and sees
        // only what has reached the file.
        QVERIFY(store.view()->saveData());
        const QStringList written = rowsDump(store.dir.filePath(QStringLiteral("store.sqlite")));
        // fillSample inserts 15 records, so a larger count also needs rows from link tables or the
        // store's own table. It also keeps two empty dumps from passing as equal.
        QVERIFY(written.size() > 15);
        StoreFixture old;
        openFixture(old);
        QCOMPARE(written, rowsDump(old.dir.filePath(QStringLiteral("store.sqlite"))));
    }
};

// No GUI application is needed. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_StoreFileFormat)
#include "tst_StoreFileFormat.moc"
