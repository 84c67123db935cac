#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace AINetwork {

namespace VisionChat {
// The "data" of the chat image reply: the stored image's id and address, both required.
struct ResultModel
{
    QString id;
    QString url;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};
} // namespace VisionChat

namespace ContactUploadImageModel {
// The "data" of the feedback image reply: the stored images' addresses joined by commas, in one string.
struct ResultModel
{
    QString images;

    static std::optional<ResultModel> fromJson(const QJsonValue &value, QString *why = nullptr);
};
} // namespace ContactUploadImageModel

// POST "v1/imagechat/upload": one "file" part named "screenshot.png" with `mimeType`. Decode the reply as
// ResultModal<VisionChat::ResultModel>. The token adapter lets it through; the common headers go along.
std::shared_ptr<ServiceRequest> uploadChatImage(const QByteArray &image, const QString &mimeType);

// POST "v1/app/feedback/image": one "file" part per image, in order, each named by a new upper-case UUID
// and ".jpg". Decode the reply as ResultNoDataModal<ContactUploadImageModel::ResultModel>.
std::shared_ptr<ServiceRequest> uploadFeedbackImage(const QList<QByteArray> &images, const QString &mimeType);

} // namespace AINetwork
