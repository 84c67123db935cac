#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The user-group panel's QR code: fetched from the resource host each time the panel shows or the user
// retries. Any reply body that decodes as an image counts, whatever its status. Only an https host is asked
// (a loopback one too, for a local stand-in); the body is limited to 2 MiB and the wait to 15 s. Main thread.
class AddWechatModel : public QObject
{
    Q_OBJECT
public:
    enum class ImageFetchType { loading, success, error };
    static constexpr qint64 maxBytes = 2 * 1024 * 1024;
    static constexpr int timeoutMs = 15000;
    static inline const QString path = QStringLiteral("/resource/weixin/mac/qrcode-mac.jpeg");

    // `decodes`: whether bytes make an image (the view's image reader).
    AddWechatModel(QUrl resourceHost, std::function<bool(const QByteArray &)> decodes, QObject *parent = nullptr);

    ImageFetchType type() const { return m_type; }
    // The image's bytes while `success`.
    QByteArray image() const { return m_image; }

    void loadQRCode();

Q_SIGNALS:
    void typeChanged();

private:
    void finish(QNetworkReply *reply);
    void setType(ImageFetchType type, const QByteArray &image = {});

    QUrl m_resourceHost;
    std::function<bool(const QByteArray &)> m_decodes;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    ImageFetchType m_type = ImageFetchType::loading;
    QByteArray m_image;
};
