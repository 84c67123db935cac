#pragma once

#include "WebPage/PageRequestJob.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class PageResource;
class QNetworkReply;

// Answers every request of the program's pages on our scheme: the page's own files, bot avatars (assets,
// files of the avatar folder, image addresses), prompt icons from the program's assets, images fetched
// before from the image cache, and anything else by fetching it from the web. Every request is answered
// or failed; none is left hanging. A fetch from the web is bounded (FetchLimits) and only an image is
// handed to the page; anything else fails, and the page shows its missing image.
class SchemeHandleModal : public QObject, public PageRequestHandler
{
    Q_OBJECT
public:
    // The SVG icon text of the signed-in user's stored prompt with that key; empty when there is none.
    using PromptIconProvider = std::function<QByteArray(const QString &promptKey)>;
    // The signed-in user's "Authorization" value; empty when no one is signed in. Asked on the main thread.
    using CredentialProvider = std::function<QString()>;

    // What one fetch from the web may take: an answer's images come from any address.
    struct FetchLimits
    {
        int deadlineMs = 30000;               // from the request to the last byte, redirects included
        qint64 maxBody = 20 * 1024 * 1024;    // announced or received
    };

    explicit SchemeHandleModal(QObject *parent = nullptr);

    void requestStarted(PageRequestJob *job) override;

    // Installed by the prompt library once the store is up.
    static void setPromptIconProvider(PromptIconProvider provider);
    // Installed at start-up: forwarded requests to the service's own origin carry this credential, so
    // service images that need the signed-in user load; no other host ever sees it.
    static void setServiceCredentialProvider(CredentialProvider provider);
    // The path prefixes of the service's own images, the only paths of its origin that get the credential
    // (never its API). Installed at start-up from the settings; `defaultServiceImagePaths()` until then.
    static void setServiceImagePaths(const QStringList &prefixes);
    static QStringList defaultServiceImagePaths();
    // Tests shorten the deadline; the program keeps the defaults.
    static void setFetchLimits(const FetchLimits &limits);

    // Stores image data fetched from `urlText` under its contact key, and a copy scaled to fit 640 × 400
    // (PNG) under `urlText` + "-small"; returns at once, the work runs on the global thread pool.
    static void cacheImageDataInBackground(const QByteArray &data, const QString &urlText);
    // "contact" + the address's last path component, or + the whole text when it is not an address.
    static QString contactImageCacheKey(const QString &urlText);

    // The program's assets (avatars, prompt icons): ":/images/<name>.png".
    static QString assetPath(const QString &name);
    // Served for a prompt icon that neither the assets nor the stored prompts have.
    static constexpr char promptIconPlaceholder[] = "prompt_placeholder_icon";

private:
    void answer(PageRequestJob *job, const QByteArray &mimeType, const QByteArray &data);
    void answerAvatar(PageRequestJob *job, const PageResource &resource);
    void answerPromptIcon(PageRequestJob *job, const QString &name);
    // Fetches `fetchUrl` for the page's request of `webUrl` (what the image cache keys on); follows a
    // credentialed request's redirects itself, at most `redirectsLeft` of them.
    // `deadline` is the fetch's as a whole, redirects included.
    void forward(PageRequestJob *job, const QUrl &webUrl, const QUrl &fetchUrl, int redirectsLeft,
                 const QDeadlineTimer &deadline);
    void finishForward(PageRequestJob *job, QNetworkReply *reply, const QUrl &webUrl, const QUrl &fetchUrl,
                       int redirectsLeft, const QDeadlineTimer &deadline);
    // Stops `reply` at the deadline, past the body cap, or as soon as it says it is no image.
    static void bound(QNetworkReply *reply, const QDeadlineTimer &deadline);

    QNetworkAccessManager m_network;
};
