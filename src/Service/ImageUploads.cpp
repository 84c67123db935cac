/*
 * Builds the multipart uploads for chat and feedback images and decodes what the service answers.
 * Both uploads turn raw bytes into "file" parts and hand the form to the shared `upload` sender.
 * The image bytes are passed on as given, and the MIME type is the caller's word.
 */
#include "Service/ImageUploads.h"

#include "Service/Pipeline/JsonReader.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"

#include <QJsonObject>
#include <QUuid>

namespace AINetwork {

std::optional<VisionChat::ResultModel> VisionChat::ResultModel::fromJson(const QJsonValue &value,
                                                                         QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    // Filled by position: id first, then url. Both are texts, so a swap would still compile.
    const ResultModel model{reader.string(QStringLiteral("id")), reader.string(QStringLiteral("url"))};
    return reader.result(model, why);
}

std::optional<ContactUploadImageModel::ResultModel>
ContactUploadImageModel::ResultModel::fromJson(const QJsonValue &value, QString *why)
{
    JsonReader reader = JsonReader::ofValue(value, QStringLiteral("data"));
    // The joined text is kept whole; splitting it at the commas is left to the caller.
    const ResultModel model{reader.string(QStringLiteral("images"))};
    return reader.result(model, why);
}

std::shared_ptr<ServiceRequest> uploadChatImage(const QByteArray &image, const QString &mimeType)
{
    // The file name is fixed and does not follow `mimeType`.
    const QList<FormPart> form{
        {QStringLiteral("file"), QStringLiteral("screenshot.png"), mimeType, image, QString()}};
    return upload(form, serviceURL(QStringLiteral("v1/imagechat/upload")), QByteArrayLiteral("POST"),
                  TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> uploadFeedbackImage(const QList<QByteArray> &images, const QString &mimeType)
{
    // An empty image list leaves the form without parts, and the request is still built.
    QList<FormPart> form;
    for (const QByteArray &image : images) {
        // All parts share the field name "file", so a new UUID keeps their file names apart.
        // Upper-casing comes before the suffix is added, which leaves ".jpg" in lower case.
        const QString name =
            QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".jpg");
        form.append({QStringLiteral("file"), name, mimeType, image, QString()});
    }
    return upload(form, serviceURL(QStringLiteral("v1/app/feedback/image")), QByteArrayLiteral("POST"),
                  TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
