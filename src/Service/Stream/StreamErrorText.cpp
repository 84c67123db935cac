#include "Service/Stream/StreamErrorText.h"

#include "Service/Pipeline/ServerErrorCode.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace {
const char *const kContext = "StreamErrorText";
// What the stream parser reports for a reply without one readable answer.
const QString kUnreadableReply = QStringLiteral("processing failed");

QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

QString connectionText(int code)
{
    switch (code) {
    case QNetworkReply::RemoteHostClosedError:
        return tr("The connection was lost while answering. Please try again.");
    case QNetworkReply::TimeoutError:
        return tr("The request timed out. Please try again.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return tr("The service answered with an error. Please try again later.");
    default:
        return tr("Orbel cannot reach the service. Check your connection and try again.");
    }
}
} // namespace

namespace StreamErrorText {
QString message(const AINetwork::StreamError &error)
{
    if (error.connection)
        return connectionText(error.code);
    if (error.domain == kUnreadableReply)
        return tr("The service answered with an error. Please try again later.");
    return serverErrorMessage(ServiceError{error.domain, error.code});
}
} // namespace StreamErrorText
