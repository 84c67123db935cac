#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <variant>

class AIDataContact;
class QObject;

enum class KSThumbImageProviderError { invalidImage };

// The thumbnail of a chat partner's attached image, for the image cache: the key it is kept under and, on
// a cache miss, the data. A local file is keyed like a service image ("contact" + its name) and made into
// a PNG whose longer side is 160; a service image is only keyed (its address + "-small", which the chat
// page's cache fills). The provider never downloads anything.
class KSThumbImageProvider
{
public:
    using Result = std::variant<QByteArray, KSThumbImageProviderError>;
    using Handler = std::function<void(const Result &result)>;

    static constexpr int side = 160;

    explicit KSThumbImageProvider(AIDataContact *contact);

    QString cacheKey() const { return m_cacheKey; }
    // Reads and scales the contact's file (resolved now) on the thread pool; `handler` gets the one result
    // on `context`'s thread, never once `context` is gone.
    void data(QObject *context, Handler handler) const;

    // The longer side becomes `side`, the aspect ratio stays; smaller images are enlarged.
    static QSize thumbnailSize(QSize source);
    static QImage makeThumbnail(const QImage &source);

private:
    QPointer<AIDataContact> m_contact;
    QString m_cacheKey;
};
