#pragma once

#include "WebPage/PageRequestJob.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>

class PageResource;
class QNetworkReply;

// Answers every request of the program's pages on our scheme: the page's own files, bot avatars (assets,
// files of the avatar folder, image addresses), prompt icons from the program's assets, images fetched
// before from the image cache, and anything else by fetching it from the web. Every request is answered
// or failed; none is left hanging.
class SchemeHandleModal : public QObject, public PageRequestHandler
{
    Q_OBJECT
public:
    // The SVG icon text of the signed-in user's stored prompt with that key; empty when there is none.
    using PromptIconProvider = std::function<QByteArray(const QString &promptKey)>;
    // The signed-in user's "Authorization" value; empty when no one is signed in. Asked on the main thread.
    using CredentialProvider = std::function<QString()>;

    explicit SchemeHandleModal(QObject *parent = nullptr);

    void requestStarted(PageRequestJob *job) override;

    // Installed by the prompt library once the store is up.
    static void setPromptIconProvider(PromptIconProvider provider);
    // Installed at start-up: forwarded requests to the service's own origin carry this credential, so
    // service images that need the signed-in user load; no other host ever sees it.
    static void setServiceCredentialProvider(CredentialProvider provider);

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
    void forward(PageRequestJob *job, const QUrl &webUrl, const QUrl &fetchUrl, int redirectsLeft);
    void finishForward(PageRequestJob *job, QNetworkReply *reply, const QUrl &webUrl, const QUrl &fetchUrl,
                       int redirectsLeft);

    QNetworkAccessManager m_network;
};
