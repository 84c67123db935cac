/*
 * Turns the error of a failed answer into the sentence the user reads. `message` tests the error
 * from the most specific kind to the least: first a connection failure, then the parser's own
 * errors, and what is left goes to the shared service error table with its text and code. The
 * order matters, because `code` is a network code in the first case and a service code or -200 in
 * the others.
 */
#include "Service/Stream/StreamErrorText.h"

#include "Service/Pipeline/ServerErrorCode.h"
#include "Service/Stream/StreamParser.h"

#include <QCoreApplication>
#include <QNetworkReply>

namespace {
// What the stream parser reports for a reply without one readable answer.
const QString kUnreadableReply = QStringLiteral("processing failed");

QString connectionText(int code)
{
    switch (code) {
    case QNetworkReply::RemoteHostClosedError:
        return QCoreApplication::translate("StreamErrorText",
                                           "The connection was lost while answering. Please try again.");
    case QNetworkReply::TimeoutError:
        return QCoreApplication::translate("StreamErrorText",
                                           "The request timed out. Please try again.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure:
        return QCoreApplication::translate("StreamErrorText",
                                           "The service answered with an error. Please try again later.");
    // Every other network code lands here, for example ConnectionRefusedError or
    // HostNotFoundError.
    default:
        return QCoreApplication::translate(
            "StreamErrorText", "Orbel cannot reach the service. Check your connection and try again.");
    }
}
} // namespace

namespace StreamErrorText {
QString message(const AINetwork::StreamError &error)
{
    if (error.connection)
        return connectionText(error.code);
    // The whole struct is compared, so the text "..." with a service code other than -200 is not
    // taken for a cut-off.
    if (error == AINetwork::StreamParser::cutOffError())
        return interrupted();
    if (error == AINetwork::StreamParser::tooLongError())
        return QCoreApplication::translate("StreamErrorText", "The answer is too long.");
    // Only the text is compared here, so the code plays no part.
    if (error.domain == kUnreadableReply)
        return QCoreApplication::translate("StreamErrorText",
                                           "The service answered with an error. Please try again later.");
    return serverErrorMessage(ServiceError{error.domain, error.code});
}

QString interrupted()
{
    return QCoreApplication::translate("StreamErrorText", "The answer was interrupted.");
}
} // namespace StreamErrorText
