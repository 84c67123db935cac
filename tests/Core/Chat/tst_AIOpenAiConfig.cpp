/*
 * Runs the script configuration against a local fake server and checks when a configuration is
 * applied, which downloads are accepted and which scripts parameters() gives back. A test
 * registers answers with serve(), passes a stamp, an address and a map from names to URLs through
 * apply() or setData(), and compares the files in the folder, the table in the settings and the
 * returned scripts. A stamp equal to the stored one is ignored, so tests that configure twice go
 * from 7 to 8. init() renews the fake's answers, the fixture and the configuration, so no stamp or
 * file carries over.
 */
#include "Core/Chat/WebSession/AIOpenAiConfig.h"
#include "FakeServiceProcess.h"
#include "OpenAiConfigFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Openai = AINetwork::AppConfig::ResultModel::Openai;

namespace {
// Lacks the "chat-state" text found in the default script, so getting exactly this back proves
// that the downloaded file was read.
const QString script = QStringLiteral("window.getModels = () => 1;");

// A missing file and an empty one both give an empty array, so a comparison with expected text
// fails for either.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class tst_AIOpenAiConfig : public QObject
{
    Q_OBJECT

    FakeServiceProcess m_fake;
    OpenAiConfigFixture m_openai;

    QString folder() const { return m_openai.folder(); }
    void makeConfig() { m_openai.makeConfig(); }

    // Adds the path to the caller's answer. An answer with times set to 1 serves one request,
    // which lets a later serve() for the same path supply the next.
    void serve(const QString &path, const QJsonObject &answer)
    {
        QJsonObject scenario = answer;
        scenario.insert(QStringLiteral("path"), path);
        m_fake.addScenario(scenario);
    }

    QString url(const QString &path) const { return m_fake.url(path).toString(); }

    // Applies a configuration and waits until `downloads` downloads are over.
    void apply(qint64 stamp, const QMap<QString, QString> &parameters, int downloads)
    {
        // The spy exists before setData() runs, so a download that ends during the call is counted
        // too.
        QSignalSpy done(m_openai.config.get(), &AIOpenAiConfig::downloadFinished);
        m_openai.config->setData(Openai{stamp, QStringLiteral("https://chat.example/"), parameters});
        // With downloads at 0 the comparison holds at once, so it shows that setData() itself
        // reported none and does not wait for a late one.
        QTRY_COMPARE(done.count(), downloads);
    }

    // Maps a parameter name to its file name relative to the folder: after a download for "a" it
    // holds a = a.
    QVariantMap table() const { return m_openai.settings->value(AIOpenAiConfig::urlsKey).toMap(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_fake.start()); }

    void init()
    {
        m_fake.reset();
        m_openai.reset();
        // Made after the fixture's reset, so the configuration starts on settings that hold no
        // stamp, address or table.
        makeConfig();
    }

    void cleanup() { m_openai.clear(); }

    // The steps build on each other: the built-in stamp, then 7, 7 again and 8, each compared with
    // the stamp the step before left behind.
    void theStampDecidesWhetherAnythingChanges()
    {
        serve(QStringLiteral("/s/a.js"), {{"body", script}});
        // The built-in stamp while nothing is stored: nothing stored, nothing fetched.
        m_openai.config->setData(Openai{AIOpenAiConfig::builtInUpdateTime,
                                        QStringLiteral("https://chat.example/"),
                                        {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))}}});
        QVERIFY(!m_openai.settings->contains(AIOpenAiConfig::updateTimeKey));
        QVERIFY(!m_openai.settings->contains(AIOpenAiConfig::chatUrlKey));

        apply(7, {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))}}, 1);
        QCOMPARE(m_openai.settings->value(AIOpenAiConfig::updateTimeKey).toLongLong(), 7);
        QCOMPARE(m_openai.config->chatUrl(), QStringLiteral("https://chat.example/"));
        QCOMPARE(readFile(folder() + QStringLiteral("/a")), script.toUtf8());
        QCOMPARE(table(), (QVariantMap{{QStringLiteral("a"), QStringLiteral("a")}}));
        QCOMPARE(m_openai.config->parameters(), QStringList{script});

        // The same stamp changes nothing, whatever else differs.
        m_openai.config->setData(Openai{7,
                                        QStringLiteral("https://other.example/"),
                                        {{QStringLiteral("b"), url(QStringLiteral("/s/a.js"))}}});
        QCOMPARE(m_openai.config->chatUrl(), QStringLiteral("https://chat.example/"));
        // The count is still 1, so the new name "b" was not fetched although its URL is valid.
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/s/a.js")).size(), 1);

        // Another stamp without scripts stores the address and the stamp only.
        m_openai.config->setData(Openai{8, QStringLiteral("https://third.example/"), {}});
        // Read straight after setData() without waiting, so the address and the stamp have to be
        // stored before that call returns.
        QCOMPARE(m_openai.config->chatUrl(), QStringLiteral("https://third.example/"));
        QCOMPARE(m_openai.settings->value(AIOpenAiConfig::updateTimeKey).toLongLong(), 8);
        QCOMPARE(m_fake.requestsTo(QStringLiteral("/s/a.js")).size(), 1);
    }

    // Covers names that would leave the folder or reach below it, names that stand for a folder,
    // an empty name, and one of 65 characters as too long.
    void namesThatAreNotPlainFileNamesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("sub folder") << "a/b";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("empty") << "";
        QTest::newRow("too long") << QString(65, QLatin1Char('a'));
    }

    void namesThatAreNotPlainFileNamesWriteNothing()
    {
        QFETCH(QString, name);
        serve(QStringLiteral("/s/a.js"), {{"body", script}});
        m_openai.config->setData(
            Openai{7, QStringLiteral("https://chat.example/"), {{name, url(QStringLiteral("/s/a.js"))}}});
        // The stamp is stored although its one name was refused, so the same configuration is not
        // tried again.
        QCOMPARE(m_openai.settings->value(AIOpenAiConfig::updateTimeKey).toLongLong(), 7);
        QVERIFY(m_fake.requestsTo(QStringLiteral("/s/a.js")).isEmpty());
        // The folder lies directly under data, so a name of "../x" would have written data/x.
        QVERIFY(!QFile::exists(m_openai.dir->filePath(QStringLiteral("data/x"))));
        QVERIFY(table().isEmpty());
    }

    // Covers two ways out of the folder: a relative path and a symbolic link. The folder is two
    // levels below the temporary directory, so "../../x" and "link" both lead to the same outside
    // file.
    void aStoredEntryOutsideTheFolderIsNeitherReadNorDeleted()
    {
        const QString outside = m_openai.dir->filePath(QStringLiteral("x"));
        writeFile(outside, "outside");
        // Nothing has been downloaded yet, so the folder has to be made before a link can be put
        // in it.
        QDir().mkpath(folder());
        QFile::link(outside, folder() + QStringLiteral("/link"));
        m_openai.settings->setValue(AIOpenAiConfig::urlsKey,
                                    QVariantMap{{QStringLiteral("a"), QStringLiteral("../../x")},
                                                {QStringLiteral("b"), QStringLiteral("link")}});
        // Both entries are passed over, which leaves no script, so the default one is returned.
        QCOMPARE(m_openai.config->parameters(), QStringList{AIOpenAiConfig::defaultScript()});

        serve(QStringLiteral("/s/a.js"), {{"body", script}});
        apply(7, {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))}}, 1);
        // The new configuration replaced the table, and dropping the old entries did not touch the
        // file they pointed to.
        QCOMPARE(readFile(outside), QByteArray("outside"));
        QCOMPARE(m_openai.config->parameters(), QStringList{script});
    }

    // A row with an empty address fetches /s/new.js from the fake and is refused for its answer. A
    // row with an address is refused before a request is made. "%1" is the place for the fake's
    // port.
    void refusedDownloadsKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QJsonObject>("answer");
        const QJsonObject good{{"body", "var fresh = 1;"}};
        QTest::newRow("not https") << "ftp://127.0.0.1/s/new.js" << good;
        QTest::newRow("not a script host") << "http://localhost:%1/s/new.js" << good;
        QTest::newRow("404") << "" << QJsonObject{{"status", 404}, {"body", "var notFound = 1;"}};
        // The padding is 14 bytes long. 2097152 / 14 + 1 is 149797 repeats, or 2097158 bytes, six
        // more than 2 MiB.
        QTest::newRow("2 MiB") << ""
                               << QJsonObject{{"body", "/* padding */ "},
                                              {"repeat", 2 * 1024 * 1024 / 14 + 1}};
        QTest::newRow("HTML by type")
            << ""
            << QJsonObject{{"body", "var x;"},
                           {"headers", QJsonObject{{"Content-Type", "text/html; charset=utf-8"}}}};
        // The leading line break and space show that the content check looks past white space.
        QTest::newRow("HTML by content") << "" << QJsonObject{{"body", "\n <!DOCTYPE html><html></html>"}};
        // The bytes FF and FE cannot occur in UTF-8, and a JSON string cannot carry them raw, so
        // the body travels as base64.
        QTest::newRow("not UTF-8") << ""
                                   << QJsonObject{
                                          {"body_base64", QString::fromLatin1(
                                                              QByteArray("var s = '\xff\xfe';").toBase64())}};
        // The target is the same server under another host name, so it would answer if the
        // redirect were followed.
        QTest::newRow("redirect to another host")
            << ""
            << QJsonObject{{"status", 302},
                           {"headers", QJsonObject{{"Location", "http://localhost:%1/s/other.js"}}}};
    }

    void refusedDownloadsKeepTheOldFile()
    {
        QFETCH(QString, address);
        QFETCH(QJsonObject, answer);
        const QString port = QString::number(m_fake.baseUrl().port());
        // Text without the marker is returned as it is, because QString::arg() prints a warning
        // when there is nothing to replace.
        const auto withPort = [&port](const QString &text) {
            return text.contains(QLatin1String("%1")) ? text.arg(port) : text;
        };
        serve(QStringLiteral("/s/old.js"), {{"body", script}, {"times", 1}});
        // Stores a good file under stamp 7 first, so there is something that the refused download
        // could damage.
        apply(7, {{QStringLiteral("a"), url(QStringLiteral("/s/old.js"))}}, 1);

        if (answer.contains("headers")) {
            QJsonObject headers = answer.value("headers").toObject();
            // keys() returns a separate list, so the object can be changed inside the loop.
            for (const QString &key : headers.keys())
                headers.insert(key, withPort(headers.value(key).toString()));
            answer.insert("headers", headers);
        }
        serve(QStringLiteral("/s/new.js"), answer);
        serve(QStringLiteral("/s/other.js"), {{"body", "var other = 1;"}});
        const QString target = address.isEmpty() ? url(QStringLiteral("/s/new.js")) : withPort(address);
        const bool fetched = address.isEmpty();
        // A refused address starts no download and gives no signal, while a refused answer still
        // ends with one; hence 0 or 1.
        apply(8, {{QStringLiteral("a"), target}}, fetched ? 1 : 0);

        QCOMPARE(readFile(folder() + QStringLiteral("/a")), script.toUtf8());
        QCOMPARE(m_openai.config->parameters(), QStringList{script});
        QVERIFY(m_fake.requestsTo(QStringLiteral("/s/other.js")).isEmpty());
    }

    // Two rounds under the names "a" and "b": in the second, "a" gets a new script while "b" meets
    // a server error.
    void aDownloadAgainReplacesTheFileAndOneFailureSparesTheOtherName()
    {
        serve(QStringLiteral("/s/a.js"), {{"body", "var a = 1;"}, {"times", 1}});
        serve(QStringLiteral("/s/b.js"), {{"body", "var b = 1;"}});
        apply(7,
              {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))},
               {QStringLiteral("b"), url(QStringLiteral("/s/b.js"))}},
              2);

        serve(QStringLiteral("/s/a.js"), {{"body", "var a = 2;"}});
        // The error answer has a script as its body, so the status has to be what keeps it out of
        // the file for "b".
        serve(QStringLiteral("/s/b2.js"), {{"status", 500}, {"body", "var broken;"}});
        apply(8,
              {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))},
               {QStringLiteral("b"), url(QStringLiteral("/s/b2.js"))}},
              2);

        QCOMPARE(readFile(folder() + QStringLiteral("/a")), QByteArray("var a = 2;"));
        QCOMPARE(readFile(folder() + QStringLiteral("/b")), QByteArray("var b = 1;"));
        QCOMPARE(table(), (QVariantMap{{QStringLiteral("a"), QStringLiteral("a")},
                                       {QStringLiteral("b"), QStringLiteral("b")}}));
        // The listing is exact and sorted by name, so a leftover file under another visible name
        // would fail here.
        QCOMPARE(QDir(folder()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(m_openai.config->parameters(),
                 (QStringList{QStringLiteral("var a = 2;"), QStringLiteral("var b = 1;")}));
    }

    // The first answer sets a cookie for the whole host, so a client that kept it would send it
    // with the second download.
    void downloadsCarryNoCredentialAndKeepNoCookie()
    {
        serve(QStringLiteral("/s/a.js"),
              {{"body", script}, {"headers", QJsonObject{{"Set-Cookie", "session=secret; Path=/"}}}});
        apply(7, {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))}}, 1);
        apply(8, {{QStringLiteral("a"), url(QStringLiteral("/s/a.js"))}}, 1);
        const QList<QJsonObject> requests = m_fake.requestsTo(QStringLiteral("/s/a.js"));
        QCOMPARE(requests.size(), 2);
        for (const QJsonObject &request : requests) {
            const QJsonObject headers = request.value("headers").toObject();
            QVERIFY2(!headers.contains("authorization"), qPrintable(QJsonDocument(headers).toJson()));
            QVERIFY2(!headers.contains("cookie"), qPrintable(QJsonDocument(headers).toJson()));
        }
    }

    void parametersFallBackToTheDefaultScript_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("nothing stored") << QVariant();
        QTest::newRow("not a table") << QVariant(QStringLiteral("a"));
        QTest::newRow("missing file") << QVariant(QVariantMap{{QStringLiteral("a"), QStringLiteral("a")}});
    }

    // An invalid value, a string where a map is expected and an entry whose file is missing must
    // each give one script, the default, not an empty list.
    void parametersFallBackToTheDefaultScript()
    {
        QFETCH(QVariant, stored);
        m_openai.settings->setValue(AIOpenAiConfig::urlsKey, stored);
        const QStringList scripts = m_openai.config->parameters();
        QCOMPARE(scripts.size(), 1);
        QVERIFY(scripts.first().contains(QStringLiteral("chat-state")));
        QVERIFY(scripts.first().contains(QStringLiteral("getModels")));
    }
};

QTEST_GUILESS_MAIN(tst_AIOpenAiConfig)
#include "tst_AIOpenAiConfig.moc"
