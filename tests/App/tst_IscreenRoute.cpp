/*
 * Follows a custom-scheme address from its text to the quick-ask action it triggers. The parser
 * cases feed accepted and rejected addresses and compare the extracted fields, and the geometry
 * cases check how a location string becomes a rectangle that fits a screen. The last test joins
 * these steps: a delegate receives addresses, and a recorder in place of the real manager notes
 * the resulting calls as strings. It also watches the alert flag on the shared context, which is
 * set by an accepted address and clears by itself later.
 */
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/AppDelegate.h"
#include "App/IscreenRoute.h"
#include "App/Links/ShellManagers.h"

#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a well-formed address around any payload, so a row can spoil the JSON while prefix and
// encoding stay right. Base64 output is plain ASCII, so the Latin-1 conversion loses nothing.
QString route(const QByteArray &json)
{
    return QStringLiteral("orbelAI://iscreen=") + QString::fromLatin1(json.toBase64());
}

// Stands in for the quick-ask manager, whose subsystem is built later.
class QuickAskRecorder : public ShellManagers
{
public:
    QStringList calls;
    // An empty search leaves two spaces in a row in the recorded text, which the expected strings
    // must repeat.
    void openQuickAsk(const QRectF &rect, const QString &search) override
    {
        calls.append(QStringLiteral("open %1 %2,%3").arg(search).arg(rect.x()).arg(rect.y()));
    }
    // The rectangle is left out of the record, so tests of this call say nothing about its
    // position.
    void runPromptByKey(const QRectF &, const QString &id, const QString &content) override
    {
        calls.append(QStringLiteral("run %1 %2").arg(id, content));
    }
};
} // namespace

class tst_IscreenRoute : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("content");
        const QByteArray quick = R"({"id":"-1000","content":"hello","location":"{{10, 20}, {30, 40}}"})";
        QTest::newRow("base64") << route(quick) << true << "-1000"
                                << "hello";
        // The payload may also be the JSON text itself, without base64.
        QTest::newRow("raw json") << QStringLiteral("orbelAI://iscreen=") + QString::fromLatin1(quick) << true
                                  << "-1000"
                                  << "hello";
        QTest::newRow("empty payload") << QStringLiteral("orbelAI://iscreen=") << false << ""
                                       << "";
        QTest::newRow("not an object") << route("[1,2,3]") << false << ""
                                       << "";
        // The id has to be a JSON string; the same value as a number is refused.
        QTest::newRow("numeric id") << route(R"({"id":-1000,"content":"x","location":""})") << false << ""
                                    << "";
        QTest::newRow("missing location") << route(R"({"id":"-1000","content":"x"})") << false << ""
                                          << "";
        QTest::newRow("lower-case prefix")
            << QStringLiteral("orbelai://iscreen=") + QString::fromLatin1(quick.toBase64()) << false << ""
            << "";
        // A prefix repeated inside the payload is dropped, and the rest decodes as usual.
        QTest::newRow("doubled prefix")
            << QStringLiteral("orbelAI://iscreen=orbelAI://iscreen=") + QString::fromLatin1(quick.toBase64())
            << true << "-1000"
            << "hello";
        // Empty content is valid, unlike a missing key, so the parser must tell the two apart.
        QTest::newRow("empty content")
            << route(R"({"id":"-1000","content":"","location":"{{0,0},{1,1}}"})") << true << "-1000"
            << "";
        // The bytes are wrapped in valid base64, so the refusal comes from the decoded content and
        // not from the encoding.
        QTest::newRow("not utf-8") << route("\xff\xfe{") << false << ""
                                   << "";
        QTest::newRow("other route") << QStringLiteral("orbelAI://other=") +
                                            QString::fromLatin1(quick.toBase64())
                                     << false << ""
                                     << "";
        // Otherwise valid JSON. Base64 turns three bytes into four characters, so the address
        // grows to over 93000 characters.
        QTest::newRow("too long") << route(R"({"id":"-1","content":")" + QByteArray(70000, 'a') +
                                           R"(","location":""})")
                                  << false << ""
                                  << "";
    }
    void parse()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QFETCH(QString, id);
        QFETCH(QString, content);
        const auto request = IscreenRoute::parse(url);
        QCOMPARE(request.has_value(), accepted);
        // Rejected rows have no fields to compare; their empty id and content columns are fillers.
        if (request) {
            QCOMPARE(request->id, id);
            QCOMPARE(request->content, content);
        }
    }

    void rectangles()
    {
        QCOMPARE(IscreenRoute::rectFromString(QStringLiteral("{{10, 20}, {30, 40}}")),
                 QRectF(10, 20, 30, 40));
        // Spaces after the commas are optional, and fractions and negative numbers are kept.
        QCOMPARE(IscreenRoute::rectFromString(QStringLiteral("{{1.5,-2},{3,4}}")), QRectF(1.5, -2, 3, 4));
        QCOMPARE(IscreenRoute::rectFromString(QStringLiteral("junk")), QRectF());
        const QList<QRectF> screens{QRectF(0, 0, 1440, 900)};
        QCOMPARE(IscreenRoute::clampToScreens(QRectF(10, 10, 100, 100), screens), QRectF(10, 10, 100, 100));
        // Each axis is moved separately and the size is kept: x 5000 becomes 1440 - 100 = 1340,
        // and y -300 becomes 0.
        QCOMPARE(IscreenRoute::clampToScreens(QRectF(5000, -300, 100, 100), screens),
                 QRectF(1340, 0, 100, 100));
        // A rectangle larger than the screen is shrunk to it, since moving alone could not make it
        // fit.
        QCOMPARE(IscreenRoute::clampToScreens(QRectF(0, 0, 1e9, 1e9), screens), QRectF(0, 0, 1440, 900));
    }

    void delegateSetsTheAlertFlagAndActsOnKnownIds()
    {
        QTemporaryDir dir;
        UserDefaultHelper defaults(dir.filePath(QStringLiteral("a.conf")),
                                   dir.filePath(QStringLiteral("b.conf")));
        AppContext context(defaults);
        QuickAskRecorder managers;
        // Declared last, so it is destroyed before the context and the manager it was given.
        AppDelegate delegate(context, managers);
        // A fixed frame makes the expected coordinates independent of the machine running the
        // test.
        delegate.setScreenFrames([] { return QList<QRectF>{QRectF(0, 0, 1000, 800)}; });

        delegate.handleURL(QStringLiteral("orbelAI://iscreen="));
        QVERIFY(!context.isIscreenAlert);

        delegate.handleURL(route(R"({"id":"-1000","content":"","location":"{{2000, 10}, {10, 10}}"})"));
        QVERIFY(context.isIscreenAlert);
        // x 2000 is pulled back to 1000 - 10 = 990, while y 10 already fits.
        QCOMPARE(managers.calls, QStringList{QStringLiteral("open  990,10")});
        // An empty location is accepted here: the key must be present, but it need not hold a
        // rectangle.
        delegate.handleURL(route(R"({"id":"-3","content":"fix this","location":""})"));
        delegate.handleURL(route(R"({"id":"42","content":"x","location":""})"));
        QCOMPARE(managers.calls.size(), 2); // the unknown id opens nothing
        QCOMPARE(managers.calls.at(1), QStringLiteral("run -3 fix this"));
        QVERIFY(context.isIscreenAlert);
        // The macro keeps the event loop turning, which a delayed reset needs in order to run.
        QTRY_VERIFY_WITH_TIMEOUT(!context.isIscreenAlert, 2000);
    }
};

QTEST_GUILESS_MAIN(tst_IscreenRoute)
#include "tst_IscreenRoute.moc"
