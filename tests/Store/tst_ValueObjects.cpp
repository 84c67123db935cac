/*
 * Pins how small value objects are read from and written to JSON text, and what each does with
 * input it does not understand. Hand-built texts go through fromStored to test decoding, while the
 * round-trip test feeds toStored back into it. The classes differ on bad input: some fall back to
 * a default and others give no value, so callers see different results. An MD5 helper and the
 * avatar folder's path rules are tested alongside.
 */
#include "Store/Engine/StoreFunctions.h"
#include "Store/Values/AvatarObj.h"
#include "Store/Values/ChatSourceObj.h"
#include "Store/Values/GenderObj.h"
#include "Store/Values/PeopleObj.h"
#include "Store/Values/SourceObj.h"
#include "Store/Values/SupportApiObj.h"

#include <QDir>
#include <QTest>

// Stored texts as they would sit in a TEXT column.
static QString stored(const char *className, const char *fields)
{
    // With fields given, a comma is put in front: GenderObj and "gender":3 give
    // {"$class":"GenderObj","gender":3}. With empty fields the comma is left out too, since a
    // trailing one would make the JSON invalid.
    return QStringLiteral("{\"$class\":\"%1\"%2%3}")
        .arg(QLatin1String(className), QLatin1String(*fields ? "," : ""), QLatin1String(fields));
}

// A slot ending in _data fills the table for the test of the same name, which then runs once per
// row. Column names and types must match the QFETCH lines, or the test aborts.
class tst_ValueObjects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void md5Vectors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QString() << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc"
                             << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("fox") << "The quick brown fox jumps over the lazy dog"
                             << "9e107d9d372bb6826bd81d3542a419d6";
        // Pins the encoding that is hashed: the text has three characters but five bytes in UTF-8,
        // so hashing another encoding gives another digest.
        QTest::newRow("utf-8") << QString::fromUtf8("\xc3\xa9t\xc3\xa9")
                               << "deaf6a1e9612a4d8c221e68ee23d58d2";
    }
    void md5Vectors()
    {
        QFETCH(QString, text);
        QFETCH(QString, digest);
        QCOMPARE(Store::md5(text), digest);
    }

    void peopleObjDecoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("peopleType");
        QTest::addColumn<int>("chatbotType");
        // Missing keys give 1 for both fields instead of a failed read.
        QTest::newRow("no keys") << stored("PeopleObj", "") << 1 << 1;
        // Chatbot types run from 1 to 7, so 0 here and 8 in the next row both become 1, while the
        // valid people type 0 is kept.
        QTest::newRow("bot 0") << stored("PeopleObj", "\"peopleType\":0,\"chatbotType\":0") << 0 << 1;
        QTest::newRow("bot 8") << stored("PeopleObj", "\"peopleType\":0,\"chatbotType\":8") << 0 << 1;
        // Each field falls back by itself: the unknown people type 2 becomes 1, but chatbot type 3
        // survives.
        QTest::newRow("people 2") << stored("PeopleObj", "\"peopleType\":2,\"chatbotType\":3") << 1 << 3;
        // A number written as text is not converted, so "0" counts as unreadable and gives 1, not
        // 0. The fraction 2.5 in the last row is likewise not rounded but replaced by 1.
        QTest::newRow("text field") << stored("PeopleObj", "\"peopleType\":\"0\",\"chatbotType\":7") << 1
                                    << 7;
        QTest::newRow("fraction") << stored("PeopleObj", "\"peopleType\":0,\"chatbotType\":2.5") << 0 << 1;
    }
    void peopleObjDecoding()
    {
        QFETCH(QString, text);
        QFETCH(int, peopleType);
        QFETCH(int, chatbotType);
        const auto people = PeopleObj::fromStored(text);
        QVERIFY(people);
        QCOMPARE(int(people->peopleType()), peopleType);
        QCOMPARE(int(people->chatbotType()), chatbotType);
    }

    void unreadableValuesGiveNone()
    {
        // Unlike PeopleObj, a gender has no fallback: a missing key or a number outside 0 to 2
        // gives no object.
        QVERIFY(!GenderObj::fromStored(stored("GenderObj", "")));
        QVERIFY(!GenderObj::fromStored(stored("GenderObj", "\"gender\":3")));
        QVERIFY(!SourceObj::fromStored(stored("SourceObj", "\"source\":\"1\"")));
        QVERIFY(!ChatSourceObj::fromStored(stored("ChatSourceObj", "\"source\":-1")));
        // An avatar must hold exactly one known case. Two cases at once, an unknown case and an
        // empty object are each refused.
        QVERIFY(!AvatarObj::fromStored(
            stored("AvatarObj", "\"avatar\":{\"name\":{\"_0\":\"a\"},\"url\":{\"_0\":\"https://x\"}}")));
        QVERIFY(!AvatarObj::fromStored(stored("AvatarObj", "\"avatar\":{\"picture\":{\"_0\":\"a\"}}")));
        QVERIFY(!AvatarObj::fromStored(stored("AvatarObj", "\"avatar\":{}")));
        // A root of another class, or no object at all, is not read.
        QVERIFY(!GenderObj::fromStored(stored("SourceObj", "\"gender\":1")));
        QVERIFY(!PeopleObj::fromStored(QStringLiteral("[1,2]")));
        QVERIFY(!PeopleObj::fromStored(QString()));
    }

    void supportApiFallsBackToDefault()
    {
        // An unrecognised text still yields an object, holding the default type, and so does a
        // missing key. The spelling "WebApi" does not count as webApi.
        const auto web = SupportApiObj::fromStored(stored("SupportApiObj", "\"supportApiType\":\"WebApi\""));
        QVERIFY(web);
        QCOMPARE(web->supportApiType(), SupportApiObj::SupportApiType::defaultApi);
        const auto missing = SupportApiObj::fromStored(stored("SupportApiObj", ""));
        QCOMPARE(missing->supportApiType(), SupportApiObj::SupportApiType::defaultApi);
    }

    void escapedSlashUrlReadsBack()
    {
        // JSON allows a slash to be written with a backslash before it. Decoding must drop the
        // backslashes, or the address would not equal the plain URL below.
        const auto avatar = AvatarObj::fromStored(
            stored("AvatarObj", "\"avatar\":{\"url\":{\"_0\":\"https:\\/\\/img.example.org\\/a\\/b.png\"}}"));
        QVERIFY(avatar);
        QCOMPARE(avatar->kind(), AvatarObj::Kind::url);
        QCOMPARE(avatar->address(), QUrl(QStringLiteral("https://img.example.org/a/b.png")));
    }

    void everyCaseRoundTrips()
    {
        // Covers all 14 pairs of two people types and seven chatbot types, so a value lost in
        // either direction is found.
        for (int p = 0; p <= 1; ++p) {
            for (int c = 1; c <= 7; ++c) {
                const auto back = PeopleObj::fromStored(PeopleObj::fromRaw(p, c).toStored());
                QCOMPARE(int(back->peopleType()), p);
                QCOMPARE(int(back->chatbotType()), c);
            }
        }
        for (int g = 0; g <= 2; ++g)
            QCOMPARE(int(GenderObj::fromStored(GenderObj(GenderObj::Gender(g)).toStored())->gender()), g);
        for (int s = 0; s <= 1; ++s) {
            QCOMPARE(int(SourceObj::fromStored(SourceObj(SourceObj::Source(s)).toStored())->source()), s);
            QCOMPARE(int(ChatSourceObj::fromStored(ChatSourceObj(ChatSourceObj::SourceType(s)).toStored())
                             ->source()),
                     s);
        }
        for (const auto t : {SupportApiObj::SupportApiType::defaultApi, SupportApiObj::SupportApiType::webApi,
                             SupportApiObj::SupportApiType::customKeyApi})
            QCOMPARE(SupportApiObj::fromStored(SupportApiObj(t).toStored())->supportApiType(), t);
        // One avatar of each kind; the URL contains a space, so its payload must come through
        // encoding unchanged.
        for (const AvatarObj &avatar : {AvatarObj::name(QStringLiteral("logo_98_88")),
                                        AvatarObj::url(QUrl(QStringLiteral("https://x.example/a b.png"))),
                                        AvatarObj::filePath(QStringLiteral("me.png"))}) {
            const auto back = AvatarObj::fromStored(avatar.toStored());
            QVERIFY(back);
            QCOMPARE(back->kind(), avatar.kind());
            QCOMPARE(back->payload(), avatar.payload());
            QCOMPARE(back->fileDir(), AvatarObj::avatarImagesDirectory());
        }
    }

    void peopleFromRawValues()
    {
        // Raw numbers follow the same fallback idea as stored text: 5 is no people type and
        // becomes robot, and an absent chatbot type becomes rolePlayBot.
        const PeopleObj five = PeopleObj::fromRaw(5, std::nullopt);
        QCOMPARE(five.peopleType(), PeopleObj::PeopleType::robot);
        QCOMPARE(five.chatbotType(), PeopleObj::ChatbotType::rolePlayBot);
        const PeopleObj zero = PeopleObj::fromRaw(0, 7);
        QCOMPARE(zero.peopleType(), PeopleObj::PeopleType::people);
        QCOMPARE(zero.chatbotType(), PeopleObj::ChatbotType::gpt3Bot);
    }

    void avatarFolderAndFilePaths()
    {
        const QString folder = AvatarObj::avatarImagesDirectory();
        QVERIFY(folder.endsWith(QStringLiteral("/Kestrune/Images")));
        // The folder is deleted with its contents first, so the exists check below proves that
        // filePath creates it.
        QDir(folder).removeRecursively();
        const AvatarObj avatar = AvatarObj::filePath(QStringLiteral("me.png"));
        QVERIFY(QDir(folder).exists());
        QCOMPARE(avatar.filePathInFolder(), folder + QStringLiteral("/me.png"));
        QCOMPARE(avatar.textForm(), folder + QStringLiteral("me.png"));
        // Names that climb upwards, are absolute or contain a backslash still make an avatar
        // object, but its path in the folder is empty.
        for (const QString &unsafe : {QStringLiteral("../../.ssh/id_rsa"), QStringLiteral("/etc/passwd"),
                                      QStringLiteral(".."), QStringLiteral("a\\b")})
            QVERIFY(AvatarObj::filePath(unsafe).filePathInFolder().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_ValueObjects)
#include "tst_ValueObjects.moc"
