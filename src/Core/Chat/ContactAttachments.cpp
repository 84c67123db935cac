/*
 * Takes an attached image from the input to the service: a worker thread encodes and writes the
 * JPEG, fileWritten() stores its name and starts the upload, and uploadReplied() stores the id and
 * address. The contact's stored fields hold the result, while m_pending holds what is running,
 * keyed by object id. Each replacement calls renew() before dropImage(), so a late result of the
 * earlier attachment finds another generation and leaves the contact alone. The worker gets copied
 * values and the contact's id, not the contact, which current() looks up again on the main thread.
 */
#include "Core/Chat/ContactAttachments.h"

#include "Foundation/FolderPaths.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/NotificationCenter.h"
#include "Core/Chat/ChatLog.h"
#include "Store/Engine/ManagedObjectContext.h"
#include "Store/Engine/StoreFunctions.h"
#include "Store/Entities/AIDataContact.h"
#include "Service/ImageUploads.h"
#include "Service/Pipeline/ResultModal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
constexpr int kLargestSide = 4096;

// Writes `bytes` as a new file of the upload folder; its name, or none when it cannot be written.
std::optional<QString> writeNewUploadFile(const QByteArray &bytes)
{
    const QString path = ContactAttachments::chatUploadFileURL();
    if (path.isEmpty())
        return std::nullopt;
    // chatUploadFileURL() reserved the name with an empty file; the bytes replace it in one step.
    QSaveFile file(path);
    // write() can take fewer bytes than it was given, so its count is compared. On failure the
    // empty file that reserved the name is removed too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcChat) << "Error writing image data:" << file.errorString();
        QFile::remove(path);
        return std::nullopt;
    }
    // Only the name is handed back, because the contact stores a name and the folder is put in
    // front of it on each read.
    return QFileInfo(path).fileName();
}
} // namespace

ContactAttachments &ContactAttachments::shared()
{
    // The application object becomes the owner and deletes the instance at its end, so the first
    // call belongs after that object is created.
    static ContactAttachments *attachments = new ContactAttachments(qApp);
    return *attachments;
}

ContactAttachments::ContactAttachments(QObject *parent)
    : QObject(parent)
{
    // A single thread runs the writes one after another, in the order they were queued.
    m_writers.setMaxThreadCount(1);
}

ContactAttachments::~ContactAttachments()
{
    // A write that ends during this wait still posts its result to qApp, but the QPointer is empty
    // by the time it is delivered, so nothing is called on the destroyed object.
    m_writers.waitForDone();
}

QString ContactAttachments::chatUploadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/chatUploads");
}

QString ContactAttachments::chatUploadFileURL()
{
    const QString folder = chatUploadFolder();
    if (!QDir().mkpath(folder))
        qCWarning(lcChat) << "Error creating directory:" << folder;
    // The shortest form that reads back as the same number keeps two different instants from
    // sharing a stamp.
    const QString stamp = QString::number(Store::now(), 'f', QLocale::FloatingPointShortest);
    // Two images in the same instant get their own files: the name is taken by creating it.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For a stamp of 12.5 the names tried are "12.5.jpeg", "12.5-1.jpeg" and so on up to
        // "12.5-99.jpeg".
        const QString name =
            stamp + (attempt ? QStringLiteral("-%1").arg(attempt) : QString()) + QStringLiteral(".jpeg");
        QFile file(folder + QLatin1Char('/') + name);
        // NewOnly fails when the file exists, so testing the name and taking it are one step with
        // no gap between them.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
    }
    // Reached after 100 failed attempts, which is also how a folder that cannot be written ends.
    return {};
}

std::optional<QString> ContactAttachments::recentChatImageFileUrl(const AIDataContact *contact)
{
    if (!contact)
        return std::nullopt;
    const QString name = QString::fromUtf8(contact->recentChatImageData());
    // Checked before the name is joined to the folder, so a stored "../x.jpeg" is never turned
    // into a path.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return std::nullopt;
    const QString path =
        FolderPaths::existingFileInside(chatUploadFolder() + QLatin1Char('/') + name, chatUploadFolder());
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// Finds the file through recentChatImageFileUrl(), so a deletion is held to the same name checks
// as a read.
void ContactAttachments::removeRecentChatImageFile(const AIDataContact *contact)
{
    if (const std::optional<QString> path = recentChatImageFileUrl(contact))
        QFile::remove(*path);
}

bool ContactAttachments::isUploading(const AIDataContact *contact) const
{
    if (!contact || !contact->recentChatImageUploading())
        return false;
    const auto it = m_pending.constFind(contact->objectID());
    return it != m_pending.cend() && (it->writing || it->upload);
}

void ContactAttachments::waitForWrites()
{
    m_writers.waitForDone();
}

quint64 ContactAttachments::renew(const AIDataContact *contact)
{
    Pending &pending = m_pending[contact->objectID()];
    if (pending.upload)
        pending.upload->cancel();
    // The whole record is replaced, which also resets `writing` and drops the old request.
    // Generations come from one counter for all contacts, so a number is not used twice.
    pending = Pending{m_nextGeneration++, contact->managedObjectContext(), false, nullptr};
    return pending.generation;
}

AIDataContact *ContactAttachments::current(const ObjectId &contactId, quint64 generation) const
{
    const auto it = m_pending.constFind(contactId);
    // The context is a QPointer and turns null when the context is destroyed; a late result then
    // finds no contact.
    if (it == m_pending.cend() || it->generation != generation || !it->context)
        return nullptr;
    return it->context->object<AIDataContact>(contactId);
}

void ContactAttachments::dropImage(AIDataContact *contact)
{
    // The file goes first, because its name is read from recentChatImageData, which the next line
    // clears.
    removeRecentChatImageFile(contact);
    contact->setValue(QStringLiteral("recentChatImageData"), QVariant());
    contact->setValue(QStringLiteral("recentChatImageId"), QVariant());
    contact->setValue(QStringLiteral("recentChatImageUrl"), QVariant());
    contact->setRecentChatImageUploading(false);
}

void ContactAttachments::save(AIDataContact *contact)
{
    if (ManagedObjectContext *context = contact->managedObjectContext())
        context->saveData();
}

void ContactAttachments::attachRecentChatImage(AIDataContact *contact, const AttachedImage &image,
                                               bool fromSideBar)
{
    if (!contact)
        return;
    // Tested before anything changes, so a refused image leaves the present attachment in place.
    // At 5000 x 300 the longer side, 5000, decides.
    if (qMax(image.pixelSize.width(), image.pixelSize.height()) >= kLargestSide) {
        NotificationCenter::shared().post(imageLargeNotificationName(), fromSideBar);
        return;
    }
    contact->setValue(QStringLiteral("recentChatQuoteText"), QVariant());
    const quint64 generation = renew(contact);
    dropImage(contact);
    contact->setRecentChatImageUploading(true);
    save(contact);

    m_pending[contact->objectID()].writing = true;
    const ObjectId contactId = contact->objectID();
    // Copied out of `image`, a reference that need not outlive this call, while the worker may run
    // later.
    const std::function<QByteArray()> encode = image.encodeJpeg;
    QPointer<ContactAttachments> self(this);
    m_writers.start([self, contactId, generation, encode] {
        const QByteArray jpeg = encode ? encode() : QByteArray();
        const std::optional<QString> name = jpeg.isEmpty() ? std::nullopt : writeNewUploadFile(jpeg);
        if (jpeg.isEmpty())
            qCWarning(lcChat) << "the attached image cannot be encoded";
        // Posted to qApp because this object may be gone by then; the pointer is tested on the
        // main thread. An empty name stands for a failed encoding or a failed write.
        QMetaObject::invokeMethod(
            qApp,
            [self, contactId, generation, name] {
                if (self)
                    self->fileWritten(contactId, generation, name.value_or(QString()));
            },
            Qt::QueuedConnection);
    });
}

void ContactAttachments::fileWritten(const ObjectId &contactId, quint64 generation, const QString &fileName)
{
    AIDataContact *contact = current(contactId, generation);
    if (!contact) {
        // The attachment was replaced, cleared or quoted meanwhile: this file belongs to nobody.
        if (!fileName.isEmpty())
            QFile::remove(chatUploadFolder() + QLatin1Char('/') + fileName);
        return;
    }
    m_pending[contactId].writing = false;
    if (fileName.isEmpty()) {
        // Nothing to upload or retry: the attachment is gone rather than "uploading" for ever.
        contact->setRecentChatImageUploading(false);
        save(contact);
        return;
    }
    // The flag is lowered before the upload is tried, so an early return there, such as for an
    // unreadable file, does not leave it set. The upload raises it again once its request is kept.
    contact->setRecentChatImageData(fileName.toUtf8());
    contact->setRecentChatImageUploading(false);
    uploadRecentChatImage(contact);
}

void ContactAttachments::uploadRecentChatImage(AIDataContact *contact)
{
    // An id means the service already has the image, uploaded or quoted, so a repeated call sends
    // nothing.
    if (!contact || contact->recentChatImageData().isEmpty() || !contact->recentChatImageId().isEmpty())
        return;
    const std::optional<QString> path = recentChatImageFileUrl(contact);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();

    const ObjectId contactId = contact->objectID();
    auto it = m_pending.find(contactId);
    // An attachment left from an earlier run has no entry yet. renew() may insert one and so
    // invalidate the iterator, hence the second find().
    if (it == m_pending.end() || !it->context) {
        renew(contact);
        it = m_pending.find(contactId);
    }
    // A retry keeps the generation, so only comparing the request pointers in the reply below
    // tells the new upload from the cancelled one.
    if (it->upload)
        it->upload->cancel();
    const quint64 generation = it->generation;
    const std::shared_ptr<AINetwork::ServiceRequest> request =
        AINetwork::uploadChatImage(bytes, QStringLiteral("image/jpeg"));
    it->upload = request;
    // Set after the request is kept, so whoever follows the flag sees isUploading() agree with it.
    contact->setRecentChatImageUploading(true);
    // Weak, so that the reply handler does not itself keep the request alive.
    const std::weak_ptr<AINetwork::ServiceRequest> sent = request;
    using Reply = AINetwork::ResultModal<AINetwork::VisionChat::ResultModel>;
    request->responseDecodable<Reply>(
        this, [this, contactId, generation, bytes, sent](const RequestResult<Reply> &result) {
            // Only the newest upload of the current attachment counts; a cancelled or replaced one is
            // ignored.
            const auto pending = m_pending.constFind(contactId);
            if (pending == m_pending.cend() || pending->generation != generation ||
                pending->upload != sent.lock())
                return;
            // Released before the contact's fields change, so isUploading() is already false when
            // they do.
            m_pending[contactId].upload.reset();
            // Two things must hold: the request went through and the service's own code is 0. A
            // reply with another code is a failure explained by its msg.
            if (result.ok() && result.value().code == 0) {
                uploadReplied(contactId, generation, bytes, result.value().data.id, result.value().data.url);
            } else {
                qCDebug(lcChat) << "chat image upload failed:"
                                << (result.ok() ? result.value().msg : result.error().description);
                uploadReplied(contactId, generation, bytes, std::nullopt, std::nullopt);
            }
        });
}

void ContactAttachments::uploadReplied(const ObjectId &contactId, quint64 generation, const QByteArray &bytes,
                                       const std::optional<QString> &id, const std::optional<QString> &url)
{
    AIDataContact *contact = current(contactId, generation);
    // Both values are needed; one alone counts as a failure. The file name then stays stored with
    // no id, which lets uploadRecentChatImage() try again.
    if (id && url) {
        if (contact) {
            contact->setRecentChatImageId(*id);
            contact->setRecentChatImageUrl(*url);
            contact->setRecentChatImageUploading(false);
        }
        // Not tied to the contact: the upload succeeded even if the contact has since been
        // deleted.
        if (m_imageCache)
            m_imageCache(bytes, *url);
        Analytics::log(GAEvent::chat_image_upload);
    } else if (contact) {
        contact->setRecentChatImageUploading(false);
    }
    // value() returns an empty record for an unknown contact, so its context is null and nothing
    // is saved.
    if (const QPointer<ManagedObjectContext> context = m_pending.value(contactId).context)
        context->saveData();
}

void ContactAttachments::clearRecentChatImage(AIDataContact *contact)
{
    if (!contact)
        return;
    // Outdates a running write or upload before the fields are cleared, so neither can fill them
    // again. A quoted text is left as it is.
    renew(contact);
    dropImage(contact);
    save(contact);
}

void ContactAttachments::quoteImage(AIDataContact *contact, const QString &url, const QString &id)
{
    if (!contact)
        return;
    renew(contact);
    dropImage(contact);
    contact->setValue(QStringLiteral("recentChatQuoteText"), QVariant());
    // Set after dropImage(), which would otherwise clear both again. No file name is stored, so
    // there is nothing to upload.
    contact->setRecentChatImageUrl(url);
    contact->setRecentChatImageId(id);
    save(contact);
}

void ContactAttachments::quoteText(AIDataContact *contact, const QString &text)
{
    if (!contact)
        return;
    // The image is dropped first so that the contact does not hold both kinds; an earlier quote is
    // simply overwritten.
    renew(contact);
    dropImage(contact);
    contact->setRecentChatQuoteText(text);
    save(contact);
}
