/*
 * Translates between the feedback form and the service's requests, in both directions. Each
 * function builds a request, registers a decoder for the reply and reduces the result to plain
 * values for the completion. Both separate a request that failed from a reply that arrived with a
 * code other than 0, and hand on a message in either case. Nothing is stored here; the completion
 * lives in the callback.
 */
#include "Models/Settings/FeedbackSubmission.h"

#include "Service/AppFeedback.h"
#include "Service/ImageUploads.h"
#include "Service/Pipeline/ResultModal.h"
#include "Service/Pipeline/ServiceRequest.h"

#include <QSysInfo>

namespace FeedbackSubmission {

void submitFeedback(const Feedback &feedback, QObject *context,
                    std::function<void(bool, std::optional<QString>)> completion)
{
    AINetwork::AppFeedback::RequestModal request = AINetwork::AppFeedback::RequestModal::make();
    request.functionType = feedback.functionType;
    request.email = feedback.email;
    request.title = feedback.title;
    // The message itself and the details about its sender travel as one map of strings; the system
    // version is read here, not taken from the caller.
    request.data = QMap<QString, QString>{
        {QStringLiteral("content"), feedback.content},
        {QStringLiteral("userType"), feedback.userType},
        {QStringLiteral("OSVersion"), QSysInfo::productVersion()},
        {QStringLiteral("deviceId"), feedback.deviceId},
        {QStringLiteral("images"), feedback.images},
    };
    using Reply = AINetwork::ResultModal<AINetwork::OptionalText>;
    // The request is not returned, so the caller cannot cancel a message as it can an upload.
    AINetwork::sendFeedback(request)->responseDecodable<Reply>(
        context, [completion = std::move(completion)](const RequestResult<Reply> &result) {
            if (!result.ok())
                completion(false, result.error().description);
            else if (result.value().code == 0)
                completion(true, std::nullopt);
            else
                completion(false, result.value().msg);
        });
}

std::shared_ptr<AINetwork::ServiceRequest>
uploadFeedbackImage(const QList<QByteArray> &images, const QString &mimeType, QObject *context,
                    std::function<void(std::optional<QStringList>, std::optional<ServiceError>)> completion)
{
    using Reply = AINetwork::ResultNoDataModal<AINetwork::ContactUploadImageModel::ResultModel>;
    // The request that gets the callback is the one returned, so a cancel by the caller reaches
    // this completion.
    std::shared_ptr<AINetwork::ServiceRequest> request = AINetwork::uploadFeedbackImage(images, mimeType);
    request->responseDecodable<Reply>(
        context, [completion = std::move(completion)](const RequestResult<Reply> &result) {
            if (!result.ok()) {
                completion(std::nullopt, AINetwork::nsErrorFromRequestError(result.error()));
                return;
            }
            const Reply &reply = result.value();
            if (reply.code != 0) {
                completion(std::nullopt, ServiceError{reply.msg, reply.code});
                return;
            }
            if (!reply.data) {
                // Neither addresses nor an error: the caller has to check both, as an absent error
                // alone does not mean that there is an address.
                completion(std::nullopt, std::nullopt);
                return;
            }
            // Empty parts are dropped: "a,,b" gives two addresses, and an empty string gives an
            // empty list, which is not the same as none.
            completion(reply.data->images.split(QLatin1Char(','), Qt::SkipEmptyParts), std::nullopt);
        });
    return request;
}

} // namespace FeedbackSubmission
