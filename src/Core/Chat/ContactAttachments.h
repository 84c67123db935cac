#pragma once

#include "Store/Engine/ObjectId.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

class AIDataContact;
class ManagedObjectContext;

namespace AINetwork {
class ServiceRequest;
}

// An image handed to a chat input: its size in pixels and a way to encode it as JPEG. The encoder runs
// off the main thread and returns empty bytes when it cannot encode (the view layer builds it from a
// QImage; see AttachedImageSource).
struct AttachedImage
{
    QSize pixelSize;
    std::function<QByteArray()> encodeJpeg;
};

// The image or quoted text that a chat partner's input carries with the next message. The attachment lives
// in the contact's stored fields, so the main window's and the side bar's input show the same one and it
// survives a restart; this object runs the file writes and uploads behind it. Main thread only.
//
// A contact holds at most one kind of attachment: an image (a local file and/or the service's id and
// address) or a quoted text. An attached image is written as a JPEG into the cache folder "chatUploads";
// recentChatImageData keeps the file's name in that folder. Each attach, clear or quote starts a new
// generation of the contact's attachment: a file write or an upload reply of an older generation changes
// nothing.
class ContactAttachments : public QObject
{
    Q_OBJECT
public:
    // Hands uploaded image bytes to the chat page's image cache under the image's address.
    using ImageCacheHook = std::function<void(const QByteArray &data, const QString &url)>;

    static ContactAttachments &shared();
    explicit ContactAttachments(QObject *parent = nullptr);
    ~ContactAttachments() override;

    void setImageCacheHook(ImageCacheHook hook) { m_imageCache = std::move(hook); }

    // Refuses an image whose longer side is 4096 pixels or more ("imageLargeNotificate" with
    // `fromSideBar`); else replaces the attachment, writes the file and uploads it.
    void attachRecentChatImage(AIDataContact *contact, const AttachedImage &image, bool fromSideBar);
    // Uploads the attached file when it has no id yet (the retry control).
    void uploadRecentChatImage(AIDataContact *contact);
    // Removes the attached image: file, name, id, address, upload; saves.
    void clearRecentChatImage(AIDataContact *contact);
    // Makes an image already on the service the attachment (no upload); saves.
    void quoteImage(AIDataContact *contact, const QString &url, const QString &id);
    // Makes `text` the quote of the input; saves.
    void quoteText(AIDataContact *contact, const QString &text);

    // The attached file's path, only when it names a file inside the upload folder.
    static std::optional<QString> recentChatImageFileUrl(const AIDataContact *contact);
    static void removeRecentChatImageFile(const AIDataContact *contact);
    // A new, unused file path in the upload folder (made when missing).
    static QString chatUploadFileURL();
    static QString chatUploadFolder();

    // Whether an upload or a file write runs for the contact now. A stored "uploading" flag with nothing
    // running (left by an earlier run) reads as a failed upload.
    bool isUploading(const AIDataContact *contact) const;

    // Waits for pending file writes (tests, shutdown).
    void waitForWrites();

    static QString imageLargeNotificationName() { return QStringLiteral("imageLargeNotificate"); }

private:
    // What runs for one contact: its attachment's generation, a file write, an upload.
    struct Pending
    {
        quint64 generation = 0;
        QPointer<ManagedObjectContext> context;
        bool writing = false;
        std::shared_ptr<AINetwork::ServiceRequest> upload;
    };

    // Starts a new generation of the contact's attachment: cancels its upload, forgets its write.
    quint64 renew(const AIDataContact *contact);
    // The contact when `generation` is still its current one.
    AIDataContact *current(const ObjectId &contactId, quint64 generation) const;
    void fileWritten(const ObjectId &contactId, quint64 generation, const QString &fileName);
    void uploadReplied(const ObjectId &contactId, quint64 generation, const QByteArray &bytes,
                       const std::optional<QString> &id, const std::optional<QString> &url);
    // Removes the local file and forgets the stored image fields, without saving.
    static void dropImage(AIDataContact *contact);
    static void save(AIDataContact *contact);

    QHash<ObjectId, Pending> m_pending;
    quint64 m_nextGeneration = 1;
    QThreadPool m_writers;
    ImageCacheHook m_imageCache;
};
