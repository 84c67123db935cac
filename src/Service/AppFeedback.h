#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

namespace AINetwork {

namespace AppFeedback {
// The body of a feedback message; absent optional keys are not sent.
struct RequestModal
{
    QString appName;
    std::optional<QString> functionType;
    QString appVersion;
    std::optional<QString> email;
    // "content", "userType", "OSVersion", "deviceId", "images".
    std::optional<QMap<QString, QString>> data;
    QString title;

    // A record with the program's name and version and an empty title.
    static RequestModal make();
    QJsonObject toJson() const;
};
} // namespace AppFeedback

// Logs "Setting_feedback_send" {"type": the function type}, then POST "/v1/app/feedback" with the record.
// Carries the exclusion header. Decode as ResultModal<OptionalText>.
std::shared_ptr<ServiceRequest> sendFeedback(const AppFeedback::RequestModal &feedback);

} // namespace AINetwork
