/*
 * Classifies one page request from its address alone, without touching files or the network. The
 * constructor splits the address into extension, name and web address and marks it refused when it
 * is off the scheme or climbs out of the folder; decide() then picks the source from those parts
 * and two facts the caller has looked up. An empty folder name is the sign that the request cannot
 * name a local file.
 */
#include "WebPage/PageResource.h"

#include "WebPage/PageAddress.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace {

// A relative name made of plain segments: no "..", no leading "/", no scheme, no backslash.
bool isFolderName(const QString &name)
{
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.@+ -]*$"));
    if (name.isEmpty())
        return false;
    // A leading or doubled slash gives an empty segment, which the pattern rejects, as it does a
    // segment starting with a dot.
    const QStringList segments = name.split(QLatin1Char('/'));
    for (const QString &part : segments) {
        if (part.contains(QStringLiteral("..")) || !segment.match(part).hasMatch())
            return false;
    }
    return true;
}

QString pathExtension(const QUrl &url)
{
    const QString file = url.path(QUrl::FullyEncoded).section(QLatin1Char('/'), -1);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // Only the last dot counts, so a.tar.gz gives gz; a name that merely starts with a dot, such
    // as .avatar, has no extension.
    return dot <= 0 ? QString() : file.mid(dot + 1);
}

} // namespace

PageResource::PageResource(const QUrl &requestUrl, const QUrl &serviceBase)
    : m_url(requestUrl)
{
    const QString prefix = QLatin1String(PageAddress::scheme) + QStringLiteral("://") +
                           PageAddress::pageHost(serviceBase) + QLatin1Char('/');
    m_ext = pathExtension(requestUrl);
    m_name = requestUrl.toString(QUrl::FullyEncoded);
    // Only an address on the page host loses this prefix; one on another host keeps its scheme and
    // colon in the name, which isFolderName() then turns down.
    m_name.remove(prefix);
    if (!m_ext.isEmpty())
        m_name.remove(QLatin1Char('.') + m_ext);

    // Checked after decoding, so that %2E%2E counts as two dots.
    const QString decodedPath = QUrl::fromPercentEncoding(requestUrl.path(QUrl::FullyEncoded).toUtf8());
    m_refused = requestUrl.scheme() != QLatin1String(PageAddress::scheme) ||
                decodedPath.contains(QStringLiteral("/..")) || decodedPath.contains(QLatin1Char('\\')) ||
                decodedPath.contains(QChar(0));
    // The query stays in the name: index.html?v=1 becomes index?v=1, whose question mark fails the
    // check, so it is not looked up in the bundle.
    const QString decodedName = QUrl::fromPercentEncoding(m_name.toUtf8());
    if (!m_refused && isFolderName(decodedName))
        m_folderName = decodedName;
    if (!m_refused)
        m_webUrl = PageAddress::webUrl(requestUrl, serviceBase);
    m_ownHost = PageAddress::isOwnPage(requestUrl, serviceBase);
}

QUrl PageResource::avatarWebUrl() const
{
    const QLatin1String suffix(".avatar");
    QString text = m_webUrl.toString(QUrl::FullyEncoded);
    if (!text.endsWith(suffix))
        return QUrl();
    text.chop(suffix.size());
    return QUrl(text, QUrl::StrictMode);
}

QString PageResource::avatarFilePath() const
{
    if (!m_ownHost || m_folderName.isEmpty() || m_ext != QLatin1String("avatar"))
        return QString();
    // The leading slash went away with the prefix; it is put back to make the path absolute.
    return QLatin1Char('/') + m_folderName;
}

QString PageResource::smallImageKey() const
{
    return m_webUrl.toString(QUrl::FullyEncoded) + QStringLiteral("-small");
}

bool PageResource::mayUseImageCache() const
{
    return m_ext == QLatin1String("jpg") || m_ext == QLatin1String("jpeg") || m_ext == QLatin1String("png");
}

QString PageResource::bundlePath() const
{
    if (m_folderName.isEmpty())
        return QString();
    return QStringLiteral(":/web/") + m_folderName + (m_ext.isEmpty() ? QString() : QLatin1Char('.') + m_ext);
}

// The order matters: avatar and pticon requests are settled before the general rules, so a pticon
// without a usable name is refused, not fetched. What the bundle lacks on the page's own host
// falls through to a fetch from the service.
PageResource::Source PageResource::decide(bool bundleHasFile, bool cacheHasSmallImage) const
{
    if (m_refused)
        return Source::Refused;
    if (m_ext == QLatin1String("avatar")) {
        // On the page's own host a plain name (an asset or a file path); elsewhere an image address.
        if (m_ownHost)
            return m_folderName.isEmpty() ? Source::Refused : Source::Avatar;
        return m_webUrl.isValid() ? Source::Avatar : Source::Refused;
    }
    if (m_ext == QLatin1String("pticon"))
        return m_folderName.isEmpty() ? Source::Refused : Source::PromptIcon;
    if (bundleHasFile && !m_folderName.isEmpty())
        return Source::Bundle;
    if (mayUseImageCache() && cacheHasSmallImage)
        return Source::CachedImage;
    return m_webUrl.isValid() ? Source::Forward : Source::Refused;
}

QString PageResource::mimeType(const QString &ext)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("html"), QStringLiteral("text/html")},
        {QStringLiteral("css"), QStringLiteral("text/css")},
        {QStringLiteral("gif"), QStringLiteral("image/gif")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("js"), QStringLiteral("application/javascript")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("avatar"), QStringLiteral("image/png")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
    };
    return table.value(ext);
}
