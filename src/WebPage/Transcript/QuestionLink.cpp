/*
 * Packs a question into a link and unpacks it again. question() puts the payload through a row of
 * checks and returns it undecoded as soon as one fails, so a link with the right prefix yields
 * some text in every case.
 */
#include "WebPage/Transcript/QuestionLink.h"

#include <QByteArray>
#include <QStringDecoder>

namespace QuestionLink {

QString make(const QString &prefix, const QString &question)
{
    return prefix + QString::fromLatin1(question.toUtf8().toBase64());
}

std::optional<QString> question(const QString &prefix, const QString &link)
{
    if (prefix.isEmpty() || !link.startsWith(prefix))
        return std::nullopt;
    QString payload = link;
    payload.remove(prefix);
    // Standard alphabet with its "=" fill; nothing else (no line breaks, no URL-safe letters).
    if (payload.isEmpty() || payload.size() % 4 != 0)
        return payload;
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(payload.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Encoding again catches spellings that are not canonical: "QR==" stands for the same byte as
    // "QQ==", and so counts as plain text.
    if (!decoded || payload.toLatin1() != decoded.decoded.toBase64())
        return payload;
    // Stateless makes a character cut off at the end an error instead of input held back for a
    // next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(decoded.decoded);
    if (utf8.hasError() || text.size() > maxQuestionLength)
        return payload;
    return text;
}

} // namespace QuestionLink
