// How the page's resource handler names a request and which source answers it.
#include "WebPage/PageAddress.h"
#include "WebPage/PageResource.h"
#include "WebPage/SchemeHandleModal.h"
#include "WebPage/WebEngineSwitches.h"

#include <QTest>

using Source = PageResource::Source;

// The tests hand literal addresses to the parsing and deciding functions and compare the answers;
// no service or page runs. Whether the bundle or the cache has a file is passed in as a plain
// bool, so no row depends on real files.
class tst_PageResource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pageAddress()
    {
        // The base's path, /v1, gives way to /index.html, and the scheme's default port is written
        // out: 443 for https here, 80 for http below. Page addresses therefore carry a port even
        // when the base has none.
        QCOMPARE(PageAddress::pageUrl(QUrl(QStringLiteral("https://api.example.com/v1"))),
                 QUrl(QStringLiteral("orbel://api.example.com:443/index.html")));
        QCOMPARE(PageAddress::pageUrl(QUrl(QStringLiteral("http://api.example.com"))),
                 QUrl(QStringLiteral("orbel://api.example.com:80/index.html")));
        QCOMPARE(PageAddress::pageUrl(QUrl(QStringLiteral("http://127.0.0.1:8080"))),
                 QUrl(QStringLiteral("orbel://127.0.0.1:8080/index.html")));
        // A base address without a host falls back to the default host.
        QVERIFY(!PageAddress::pageHost(QUrl(QStringLiteral("file:///x"))).isEmpty());
        const QUrl base(QStringLiteral("http://127.0.0.1:8080"));
        // Own means the same scheme, host and port; the fragment does not count. The next two
        // lines change the port alone and then the scheme alone.
        QVERIFY(PageAddress::isOwnPage(QUrl(QStringLiteral("orbel://127.0.0.1:8080/index.html#x")), base));
        QVERIFY(!PageAddress::isOwnPage(QUrl(QStringLiteral("orbel://127.0.0.1:9090/index.html")), base));
        QVERIFY(!PageAddress::isOwnPage(QUrl(QStringLiteral("http://127.0.0.1:8080/index.html")), base));
    }

    // Each row gives an address and the two facts decide needs, then the expected source, name,
    // extension and web address. For an address that begins with the page's scheme, host and port,
    // the name is what follows them, without the extension; for others it keeps the whole text in
    // front of the extension.
    void decide_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("bundleHasFile");
        QTest::addColumn<bool>("cacheHasSmall");
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("webUrl");

        const QString web = QStringLiteral("https://api.example.com/");
        QTest::newRow("page") << "orbel://api.example.com:443/index.html" << true << false
                              << int(Source::Bundle) << "index"
                              << "html" << web + "index.html";
        // The extension alone selects this source: neither the bundle nor the cache has the file.
        QTest::newRow("avatar") << "orbel://api.example.com:443/gpt_bot.avatar" << false << false
                                << int(Source::Avatar) << "gpt_bot"
                                << "avatar" << web + "gpt_bot.avatar";
        QTest::newRow("prompt icon") << "orbel://api.example.com:443/summarize_icon.pticon" << false << false
                                     << int(Source::PromptIcon) << "summarize_icon"
                                     << "pticon" << web + "summarize_icon.pticon";
        QTest::newRow("prompt key") << "orbel://api.example.com:443/custom_42.pticon" << false << false
                                    << int(Source::PromptIcon) << "custom_42"
                                    << "pticon" << web + "custom_42.pticon";
        // Differs from the uncached jpg below in the cache flag: a cached small image is used, and
        // without one the request is forwarded.
        QTest::newRow("cached png") << "orbel://api.example.com:443/img/a.png" << false << true
                                    << int(Source::CachedImage) << "img/a"
                                    << "png" << web + "img/a.png";
        // The extension is found in front of the fragment. The fragment stays in the name, giving
        // "img/a#zoom", but is left out of the web address, so the image is asked for under its
        // plain address.
        QTest::newRow("fragment is not part of the image")
            << "orbel://api.example.com:443/img/a.png#zoom" << false << true << int(Source::CachedImage)
            << "img/a#zoom"
            << "png" << web + "img/a.png";
        QTest::newRow("uncached jpg")
            << "orbel://api.example.com:443/img/a.jpg" << false << false << int(Source::Forward) << "img/a"
            << "jpg" << web + "img/a.jpg";
        // Extensions are compared with their case: "PNG" does not match "png", so the request is
        // forwarded although the cache flag is set.
        QTest::newRow("upper-case PNG never cached")
            << "orbel://api.example.com:443/img/a.PNG" << false << true << int(Source::Forward) << "img/a"
            << "PNG" << web + "img/a.PNG";
        QTest::newRow("gif never cached")
            << "orbel://api.example.com:443/a.gif" << false << true << int(Source::Forward) << "a"
            << "gif" << web + "a.gif";
        // Without ":443" the text does not begin like the page's own address, so the name keeps
        // all of it. The host still matches the service, and the web address comes out the same as
        // with the port.
        QTest::newRow("service image without port") << "orbel://api.example.com/img/b.png" << false << false
                                                    << int(Source::Forward) << "orbel://api.example.com/img/b"
                                                    << "png" << web + "img/b.png";
        QTest::newRow("other host keeps its whole text")
            << "orbel://cdn.example.org/p/photo.png" << false << false << int(Source::Forward)
            << "orbel://cdn.example.org/p/photo"
            << "png"
            << "https://cdn.example.org/p/photo.png";
        // The bundle flag is true here, yet the request is forwarded: bundle files answer only for
        // the page's own host.
        QTest::newRow("other host is no page file") << "orbel://cdn.example.org/index.html" << true << false
                                                    << int(Source::Forward) << "orbel://cdn.example.org/index"
                                                    << "html"
                                                    << "https://cdn.example.org/index.html";
        // The web address takes http and port 8080 from the service's base address; the other
        // hosts above get https.
        QTest::newRow("service host keeps the service scheme")
            << "orbel://127.0.0.1:8080/images/dot.png" << false << false << int(Source::Forward)
            << "images/dot"
            << "png"
            << "http://127.0.0.1:8080/images/dot.png";
        // %2F is an encoded slash, so the name decodes to "../../secret" and would climb out of
        // the folder. The bundle flag is true to show that refusal comes before the bundle is
        // considered, and the web address is empty too.
        QTest::newRow("encoded ../ refused") << "orbel://api.example.com:443/..%2F..%2Fsecret.html" << true
                                             << false << int(Source::Refused) << "..%2F..%2Fsecret"
                                             << "html"
                                             << "";
        // Decoded, the name is the absolute path "/etc/passwd". The web address is still formed,
        // so a caller has to go by decide and not by an empty address to notice the refusal.
        QTest::newRow("encoded absolute avatar refused")
            << "orbel://api.example.com:443/%2Fetc%2Fpasswd.avatar" << false << false << int(Source::Refused)
            << "%2Fetc%2Fpasswd"
            << "avatar" << web + "%2Fetc%2Fpasswd.avatar";
        // %5C is an encoded backslash; the name decodes to "a\..\b", which is a way upwards where
        // backslashes separate folders.
        QTest::newRow("backslash refused") << "orbel://api.example.com:443/a%5C..%5Cb.js" << true << false
                                           << int(Source::Refused) << "a%5C..%5Cb"
                                           << "js"
                                           << "";
        // Avatars are chosen by extension for foreign hosts as well. webUrl keeps the ".avatar"
        // ending; avatarWebUrl is what takes it off, as avatarForms shows.
        QTest::newRow("avatar address of another host")
            << "orbel://cdn.example.org/x.png.avatar" << false << false << int(Source::Avatar)
            << "orbel://cdn.example.org/x.png"
            << "avatar"
            << "https://cdn.example.org/x.png.avatar";
        QTest::newRow("other scheme refused") << "https://api.example.com/index.html" << true << false
                                              << int(Source::Refused) << "https://api.example.com/index"
                                              << "html"
                                              << "";
    }

    void decide()
    {
        QFETCH(QString, url);
        QFETCH(bool, bundleHasFile);
        QFETCH(bool, cacheHasSmall);
        QFETCH(int, source);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        QFETCH(QString, webUrl);

        const QUrl service(url.contains(QLatin1String("127.0.0.1"))
                               ? QStringLiteral("http://127.0.0.1:8080")
                               : QStringLiteral("https://api.example.com"));
        const PageResource resource(QUrl(url), service);
        QCOMPARE(resource.name(), name);
        QCOMPARE(resource.ext(), ext);
        // The fully encoded form keeps %2F and %5C as written, so the text can be compared
        // exactly; an empty address becomes an empty string.
        QCOMPARE(resource.webUrl().toString(QUrl::FullyEncoded), webUrl);
        // The source travels through the table as an int, which spares registering the enum as a
        // meta type.
        QCOMPARE(int(resource.decide(bundleHasFile, cacheHasSmall)), source);
    }

    // A custom bot's avatar reaches the handler as "<address>.avatar" or "<file path>.avatar".
    void avatarForms()
    {
        const QUrl service(QStringLiteral("http://127.0.0.1:8080"));
        const PageResource address(QUrl(QStringLiteral("orbel://cdn.example.org/u/7/face.jpg.avatar")),
                                   service);
        // Only the last extension goes: "face.jpg.avatar" becomes "face.jpg", fetched over https
        // because the host is not the service's.
        QCOMPARE(address.avatarWebUrl(), QUrl(QStringLiteral("https://cdn.example.org/u/7/face.jpg")));
        QCOMPARE(address.avatarFilePath(), QString());
        const PageResource onService(QUrl(QStringLiteral("orbel://127.0.0.1:8080/images/dot.png.avatar")),
                                     service);
        // On the service's own host the scheme and port of the base address are kept.
        QCOMPARE(onService.avatarWebUrl(), QUrl(QStringLiteral("http://127.0.0.1:8080/images/dot.png")));
        const PageResource file(
            QUrl(QStringLiteral("orbel://127.0.0.1:8080/home/me/Documents/Kestrune/Images/a%20b.png.avatar")),
            service);
        // Under the page's own host the rest of the address is read as an absolute local path,
        // with %20 decoded to a space and ".avatar" removed.
        QCOMPARE(file.avatarFilePath(), QStringLiteral("/home/me/Documents/Kestrune/Images/a b.png"));
    }

    void bundlePathStaysInTheFolder()
    {
        const QUrl service(QStringLiteral("https://api.example.com"));
        QCOMPARE(PageResource(QUrl(QStringLiteral("orbel://api.example.com:443/index.html")), service)
                     .bundlePath(),
                 QStringLiteral(":/web/index.html"));
        // An empty path is the refusal: the decoded "../assets/x.png" would leave :/web.
        QCOMPARE(
            PageResource(QUrl(QStringLiteral("orbel://api.example.com:443/..%2Fassets%2Fx.png")), service)
                .bundlePath(),
            QString());
        // %2e is an encoded dot, so the middle segment decodes to "...", and it is refused like
        // "..".
        QCOMPARE(PageResource(QUrl(QStringLiteral("orbel://api.example.com:443/a/..%2e/b.js")), service)
                     .bundlePath(),
                 QString());
    }

    void mimeTable_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("mime");
        QTest::newRow("html") << "html"
                              << "text/html";
        QTest::newRow("css") << "css"
                             << "text/css";
        QTest::newRow("gif") << "gif"
                             << "image/gif";
        QTest::newRow("jpeg") << "jpeg"
                              << "image/jpeg";
        QTest::newRow("jpg") << "jpg"
                             << "image/jpeg";
        QTest::newRow("js") << "js"
                            << "application/javascript";
        QTest::newRow("png") << "png"
                             << "image/png";
        // An avatar is announced as PNG whatever the picture behind it was called.
        QTest::newRow("avatar") << "avatar"
                                << "image/png";
        QTest::newRow("json") << "json"
                              << "application/json";
        // The lookup is exact: upper case, an extension not in the table and no extension at all
        // give an empty type.
        QTest::newRow("PNG") << "PNG"
                             << "";
        QTest::newRow("svg") << "svg"
                             << "";
        QTest::newRow("none") << ""
                              << "";
    }

    void mimeTable()
    {
        QFETCH(QString, ext);
        QFETCH(QString, mime);
        QCOMPARE(PageResource::mimeType(ext), mime);
    }

    // The key is "contact" plus the last part of the address's path, the same form the thumbnail
    // provider uses for an attached file. The query "?x=1" is not part of it.
    void contactImageCacheKey_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::newRow("address") << "https://img.example.com/u/42/photo.png?x=1"
                                 << "contactphoto.png";
        // The empty part after the last slash is skipped, so the key uses "42" and not a bare
        // "contact".
        QTest::newRow("trailing slash") << "https://img.example.com/u/42/"
                                        << "contact42";
        // Text that is no address is taken whole, with its space unchanged.
        QTest::newRow("not an address") << "photo 1.png"
                                        << "contactphoto 1.png";
    }

    void contactImageCacheKey()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(SchemeHandleModal::contactImageCacheKey(url), key);
    }

    // Remote debugging only for developers; one renderer per site in any case.
    void engineFlags_data()
    {
        QTest::addColumn<QByteArray>("given");
        QTest::addColumn<bool>("devtools");
        QTest::addColumn<QByteArray>("flags");
        QTest::newRow("none") << QByteArray() << false << QByteArray("--process-per-site");
        // Both remote debugging switches and the one that opens the developer tools go, the rest
        // keep their order, and the double space inside the input leaves no gap.
        QTest::newRow("debugging dropped")
            << QByteArray("--disable-gpu --remote-debugging-port=9222 --remote-debugging-address=0.0.0.0  "
                          "--no-sandbox --auto-open-devtools-for-tabs")
            << false << QByteArray("--disable-gpu --no-sandbox --process-per-site");
        QTest::newRow("developer keeps debugging")
            << QByteArray("--remote-debugging-port=9222") << true
            << QByteArray("--remote-debugging-port=9222 --process-per-site");
        // A switch that is already there stays where it is and is not added a second time.
        QTest::newRow("given once") << QByteArray("--process-per-site --disable-gpu") << false
                                    << QByteArray("--process-per-site --disable-gpu");
    }

    void engineFlags()
    {
        QFETCH(QByteArray, given);
        QFETCH(bool, devtools);
        QFETCH(QByteArray, flags);
        QCOMPARE(WebEngineSwitches::programFlags(given, devtools), flags);
    }
};

// Runs with a core application only, since nothing here needs a window.
QTEST_GUILESS_MAIN(tst_PageResource)
#include "tst_PageResource.moc"
