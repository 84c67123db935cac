#include "Service/ImageUploads.h"

#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"

#include <QJsonObject>
#include <QUuid>

namespace AINetwork {

namespace {
std::optional<QJsonObject> payloadObject(const QJsonValue &value, QString *why)
{
    if (value.isObject())
        return value.toObject();
    if (why)
        *why = QStringLiteral("data: not an object");
    return std::nullopt;
}
} // namespace

std::optional<VisionChat::ResultModel> VisionChat::ResultModel::fromJson(const QJsonValue &value,
                                                                         QString *why)
{
    const std::optional<QJsonObject> object = payloadObject(value, why);
    if (!object)
        return std::nullopt;
    JsonReader reader(*object, QStringLiteral("data"));
    ResultModel model{reader.string(QStringLiteral("id")), reader.string(QStringLiteral("url"))};
    if (!reader.ok()) {
        if (why)
            *why = reader.error();
        return std::nullopt;
    }
    return model;
}

std::optional<ContactUploadImageModel::ResultModel>
ContactUploadImageModel::ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    const std::optional<QJsonObject> object = payloadObject(value, why);
    if (!object)
        return std::nullopt;
    JsonReader reader(*object, QStringLiteral("data"));
    ResultModel model{reader.string(QStringLiteral("images"))};
    if (!reader.ok()) {
        if (why)
            *why = reader.error();
        return std::nullopt;
    }
    return model;
}

std::shared_ptr<ServiceRequest> uploadChatImage(const QByteArray &image, const QString &mimeType)
{
    const QList<FormPart> form{
        {QStringLiteral("file"), QStringLiteral("screenshot.png"), mimeType, image, QString()}};
    return upload(form, serviceURL(QStringLiteral("v1/imagechat/upload")), QByteArrayLiteral("POST"),
                  TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> uploadFeedbackImage(const QList<QByteArray> &images, const QString &mimeType)
{
    QList<FormPart> form;
    for (const QByteArray &image : images) {
        const QString name =
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
        form.append({QStringLiteral("file"), name, mimeType, image, QString()});
    }
    return upload(form, serviceURL(QStringLiteral("v1/app/feedback/image")), QByteArrayLiteral("POST"),
                  TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
