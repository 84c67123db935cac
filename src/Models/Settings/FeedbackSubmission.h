#pragma once

#include "Service/Pipeline/ServiceError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace AINetwork {
class ServiceRequest;
}

// Sends what the feedback form collects to the service: the message, and each attached picture before it.
// Completions run once, on the thread of `context` (the main thread), unless `context` is gone first.
namespace FeedbackSubmission {

struct Feedback
{
    QString functionType;
    QString email;
    QString content;
    QString userType;
    QString deviceId;
    QString title;
    // The uploaded pictures' addresses joined by ","; empty without pictures.
    QString images;
};

// (true, none) on code 0; (false, the reply's "msg") on another code; (false, the failure's description)
// when the request fails or the reply lacks "code", "data" or "msg".
void submitFeedback(const Feedback &feedback, QObject *context,
                    std::function<void(bool success, std::optional<QString> message)> completion);

// Uploads the pictures; the addresses the service gave them, in order, on code 0 (none when the reply has
// none); the failure (the reply's "msg" and code for a refusal) otherwise. The request is returned so that
// the caller can cancel it; a cancelled upload completes with the cancellation.
std::shared_ptr<AINetwork::ServiceRequest>
uploadFeedbackImage(const QList<QByteArray> &images, const QString &mimeType, QObject *context,
                    std::function<void(std::optional<QStringList> urls, std::optional<ServiceError> error)>
                        completion);

} // namespace FeedbackSubmission
