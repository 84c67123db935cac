/*
 * Turns a reply body into text for the log by replacing sensitive parts in turn and shortening the
 * result last. Cutting earlier could split a token or address at the limit, and the remaining
 * piece would no longer match its pattern.
 */
#include "Service/Pipeline/LogRedaction.h"

#include "Service/PublicConfigure.h"

#include <QRegularExpression>

namespace AINetwork {

QString redactedForLog(const QByteArray &body, qsizetype maxLength)
{
    QString text = QString::fromUtf8(body);
    if (const std::optional<HTTPHeaders> headers = AINetwork::PublicConfigure::shared().headers()) {
        const QString authorization = headers->value(QStringLiteral("Authorization")).value_or(QString());
        if (!authorization.isEmpty())
            text.replace(authorization, QStringLiteral("<token>"));
    }
    // Matches by key name and keeps that name: "access_token":"abc" becomes
    // "access_token":"<redacted>". Escaped quotes inside the value are consumed, so the match does
    // not end early.
    static const QRegularExpression secretValue(
        QStringLiteral(
            R"#("([A-Za-z_]*(?:token|password|secret|authorization)[A-Za-z_]*)"\s*:\s*"(?:[^"\\]|\\.)*")#"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(secretValue, QStringLiteral(R"("\1":"<redacted>")"));
    static const QRegularExpression email(
        QStringLiteral(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})"));
    text.replace(email, QStringLiteral("<email>"));
    // Takes at least seven characters, starting and ending with a digit apart from a leading plus:
    // 555-1234 is masked, 12345 is not.
    static const QRegularExpression phone(QStringLiteral(R"((?<![\w.])\+?\d[\d \-]{5,}\d(?![\w.]))"));
    text.replace(phone, QStringLiteral("<phone>"));
    if (text.size() > maxLength)
        text = text.left(maxLength) + QStringLiteral("… (%1 more characters)").arg(text.size() - maxLength);
    return text;
}

} // namespace AINetwork
