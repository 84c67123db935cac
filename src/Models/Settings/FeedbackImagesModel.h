#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace AINetwork {
class ServiceRequest;
}

// The pictures attached to a feedback message: at most five (failed ones count), each uploaded as soon as
// it is picked, with retry and remove. `uploadImages` holds the addresses that reached the service, in the
// order their uploads finished; the form sends them joined by ",". Each picture keeps its own upload state,
// and a removed picture's reply changes nothing. Main thread.
class FeedbackImagesModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int maxImageCount = 5;
    // The key of the add tile among the tile keys.
    static inline const QString addTileKey = QStringLiteral("feedback_open_image");

    struct ImageUploadItem
    {
        QString imageId;
        // The picked picture's preview, as the view made it (a QImage); the model only keeps it.
        QVariant image;
        // What is uploaded, encoded once when the picture was picked.
        QByteArray jpeg;
        std::optional<QString> url;
        std::shared_ptr<AINetwork::ServiceRequest> request;
        bool isError = false;
        bool isUploading = false;
    };

    explicit FeedbackImagesModel(QObject *parent = nullptr);
    ~FeedbackImagesModel() override;

    // The newest picture first, then the add tile while fewer than five pictures are attached.
    QStringList tileKeys() const;
    bool canPick() const { return m_items.size() < maxImageCount; }
    const ImageUploadItem *findImageItem(const QString &imageId) const;
    QStringList uploadImages() const { return m_uploadImages; }

    // Adds a picked picture (its preview and its JPEG bytes) and starts its upload; ignored when five are
    // attached or the preview is empty. Empty bytes show the retry at once.
    void addPickedImage(const QVariant &image, const QByteArray &jpeg);
    // Uploads (again) the picture with that key.
    void uploadImageItem(const QString &imageId);
    // Cancels its upload and removes it with its address.
    void removeImageItem(const QString &imageId);
    // Removes every picture, their uploads cancelled (the feedback was sent).
    void clear();

Q_SIGNALS:
    void changed();
    void uploadImagesChanged(const QStringList &addresses);

private:
    ImageUploadItem *item(const QString &imageId);
    void uploadFinished(const QString &imageId, const std::optional<QStringList> &urls, bool failed);

    QList<ImageUploadItem> m_items;
    QStringList m_uploadImages;
};
