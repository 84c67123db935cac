#pragma once

#include <QString>
#include <QUrl>

// How the page's resource handler reads one request of the page: the name and extension the request
// gives, what the handler may answer it with, and in which order it tries.
class PageResource
{
public:
    enum class Source {
        Refused,     // outside the page folder, or not our scheme: failed as denied
        Avatar,      // a bot's avatar: an asset, a file of the avatar folder, or an image address
        PromptIcon,  // a prompt icon: built-in asset or a stored prompt's SVG
        Bundle,      // a file of the page itself
        CachedImage, // the "-small" copy of an image fetched before
        Forward,     // fetched from the web
    };

    PageResource(const QUrl &requestUrl, const QUrl &serviceBase);

    // The request's last path extension, as written (case kept).
    QString ext() const { return m_ext; }
    // The request's address text without the page prefix ("orbel://<host>/") and without "." + ext.
    QString name() const { return m_name; }
    // The name with percent-escapes decoded, when it is a plain relative name inside the page folder
    // (no "..", no absolute path, no scheme); empty otherwise.
    QString folderName() const { return m_folderName; }
    // The web address the request stands for (http or https); invalid when there is none.
    QUrl webUrl() const { return m_webUrl; }
    // The cache key of the downsampled copy of this image.
    QString smallImageKey() const;
    // An avatar given as an image address: that address (the request's web address without ".avatar").
    QUrl avatarWebUrl() const;
    // An avatar given as a file path ("<path>.avatar" on the page's own host): that absolute path.
    QString avatarFilePath() const;
    // Only these extensions are ever answered from the image cache (exact, lower case).
    bool mayUseImageCache() const;

    // The first rule that applies, given whether the page folder has the file and the image cache
    // has the "-small" copy.
    Source decide(bool bundleHasFile, bool cacheHasSmallImage) const;

    // The page file this request names (":/web/<name>.<ext>"), empty when the name leaves the folder.
    QString bundlePath() const;

    // The exact extension-to-type table of the page's files; empty for any other extension.
    static QString mimeType(const QString &ext);

private:
    QUrl m_url;
    QString m_ext;
    QString m_name;
    QString m_folderName;
    QUrl m_webUrl;
    bool m_ownHost = false;
    bool m_refused = false;
};
