/*
 * Builds the feedback POST. `make` fills in the program's name and version, the caller sets the
 * remaining members, and `sendFeedback` logs the event and turns the record into the JSON body
 * through `toJson`.
 */
#include "Service/AppFeedback.h"

#include "Foundation/Log/GAEvent.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"

namespace AINetwork {

AppFeedback::RequestModal AppFeedback::RequestModal::make()
{
    RequestModal feedback;
    feedback.appName = AINetwork::appName();
    feedback.appVersion = PublicConfigure::shared().appVersion();
    return feedback;
}

QJsonObject AppFeedback::RequestModal::toJson() const
{
    QJsonObject object{{QStringLiteral("app_name"), appName}};
    // Presence is what counts, not content: an optional holding an empty text is still sent.
    if (functionType)
        object.insert(QStringLiteral("functionType"), *functionType);
    object.insert(QStringLiteral("app_version"), appVersion);
    if (email)
        object.insert(QStringLiteral("email"), *email);
    if (data) {
        // An engaged but empty map gives "data": {}, while an unset one leaves the key out.
        QJsonObject message;
        for (auto entry = data->cbegin(); entry != data->cend(); ++entry)
            message.insert(entry.key(), entry.value());
        object.insert(QStringLiteral("data"), message);
    }
    object.insert(QStringLiteral("title"), title);
    return object;
}

std::shared_ptr<ServiceRequest> sendFeedback(const AppFeedback::RequestModal &feedback)
{
    // Logged when the request is built, so the event says nothing about delivery. An unset
    // function type is logged as an empty text.
    Analytics::log(GAEvent::Setting_feedback_send,
                   QVariantMap{{QStringLiteral("type"), feedback.functionType.value_or(QString())}});
    return request(serviceURL(QStringLiteral("/v1/app/feedback")), QByteArrayLiteral("POST"),
                   feedback.toJson(), TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
