/*
 * Keeps a list of picked pictures and runs one upload for each, giving the view tile keys and the
 * form a list of addresses. A picked picture is appended and uploaded at once; uploadFinished then
 * records either an address or an error, and a retry goes through uploadImageItem again. Pictures
 * are found by their key, never by position, because the list can change while an upload runs.
 * changed reports the tiles, uploadImagesChanged the addresses.
 */
#include "Models/Settings/FeedbackImagesModel.h"

#include "Models/Settings/FeedbackSubmission.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QUuid>

#include <utility>

FeedbackImagesModel::FeedbackImagesModel(QObject *parent)
    : QObject(parent)
{
}

FeedbackImagesModel::~FeedbackImagesModel()
{
    // A cancelled upload may finish at once and drop its request in m_items; the copy keeps the
    // request alive until cancel returns.
    const QList<ImageUploadItem> items = m_items;
    for (const ImageUploadItem &item : items) {
        if (item.request)
            item.request->cancel();
    }
}

QStringList FeedbackImagesModel::tileKeys() const
{
    QStringList keys;
    // m_items is in the order of picking, so walking it backwards puts the newest first.
    for (auto it = m_items.crbegin(); it != m_items.crend(); ++it)
        keys.append(it->imageId);
    if (canPick())
        keys.append(addTileKey);
    return keys;
}

const FeedbackImagesModel::ImageUploadItem *FeedbackImagesModel::findImageItem(const QString &imageId) const
{
    for (const ImageUploadItem &item : m_items) {
        if (item.imageId == imageId)
            return &item;
    }
    return nullptr;
}

FeedbackImagesModel::ImageUploadItem *FeedbackImagesModel::item(const QString &imageId)
{
    // The pointer is good only until m_items changes, so it must not be kept across calls that add
    // or remove pictures.
    return const_cast<ImageUploadItem *>(std::as_const(*this).findImageItem(imageId));
}

void FeedbackImagesModel::addPickedImage(const QVariant &image, const QByteArray &jpeg)
{
    if (!canPick() || !image.isValid())
        return;
    ImageUploadItem added;
    added.imageId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    added.image = image;
    added.jpeg = jpeg;
    m_items.append(added);
    // Called after the append, since the upload looks the picture up in m_items by its key.
    uploadImageItem(added.imageId);
}

void FeedbackImagesModel::uploadImageItem(const QString &imageId)
{
    ImageUploadItem *uploading = item(imageId);
    if (!uploading || uploading->isUploading)
        return;
    if (uploading->jpeg.isEmpty()) {
        uploading->isError = true;
        Q_EMIT changed();
        return;
    }
    // Set before the upload starts, so another call for this picture returns at the check above.
    // The callback captures the key and not the pointer, which may be stale by then.
    uploading->isUploading = true;
    uploading->request = FeedbackSubmission::uploadFeedbackImage(
        {uploading->jpeg}, QStringLiteral("image/jpeg"), this,
        [this, imageId](const std::optional<QStringList> &urls, const std::optional<ServiceError> &error) {
            uploadFinished(imageId, urls, error.has_value());
        });
    Q_EMIT changed();
}

void FeedbackImagesModel::uploadFinished(const QString &imageId, const std::optional<QStringList> &urls,
                                         bool failed)
{
    ImageUploadItem *finished = item(imageId);
    // A removed picture's reply changes nothing.
    if (!finished)
        return;
    finished->isUploading = false;
    finished->request.reset();
    // No address at all means nothing is attached: the tile shows its retry.
    if (failed || !urls || urls->isEmpty()) {
        finished->isError = true;
    } else {
        // One picture was sent, so only the first address is used.
        finished->url = urls->first();
        finished->isError = false;
        m_uploadImages.append(urls->first());
        Q_EMIT uploadImagesChanged(m_uploadImages);
    }
    Q_EMIT changed();
}

void FeedbackImagesModel::removeImageItem(const QString &imageId)
{
    const ImageUploadItem *removed = findImageItem(imageId);
    if (!removed)
        return;
    // Held here: the cancelled upload may finish (and drop its request) at once.
    if (const std::shared_ptr<AINetwork::ServiceRequest> request = removed->request)
        request->cancel();
    // A picture whose upload has not succeeded has no address, so the list stays as it is and no
    // signal is sent.
    if (removed->url && m_uploadImages.removeAll(*removed->url) > 0)
        Q_EMIT uploadImagesChanged(m_uploadImages);
    m_items.removeIf([&imageId](const ImageUploadItem &i) { return i.imageId == imageId; });
    Q_EMIT changed();
}

void FeedbackImagesModel::clear()
{
    if (m_items.isEmpty())
        return;
    // Taken first: a cancelled upload may finish at once, and finds nothing left to change.
    const QList<ImageUploadItem> items = std::exchange(m_items, {});
    for (const ImageUploadItem &item : items) {
        if (item.request)
            item.request->cancel();
    }
    // The exchange empties the list and yields the old one, so the signal carries the empty list
    // and is sent only if there were addresses. Clearing two pictures that both failed sends just
    // changed.
    if (!std::exchange(m_uploadImages, {}).isEmpty())
        Q_EMIT uploadImagesChanged(m_uploadImages);
    Q_EMIT changed();
}
