/*
 * Holds stateless text operations: reading JSON, cutting at keywords or separators, masking an
 * address and rewriting text in Latin script. Lengths shown to the user are counted in perceived
 * characters, while searching and cutting work on UTF-16 offsets. The two Latin functions share
 * one ICU path and differ only in their rule string.
 */
#include "Foundation/Text/StringHelpers.h"

#include "Foundation/Text/PerceivedCharacters.h"
#include "Foundation/Text/TextLog.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

std::optional<QJsonObject> StringHelpers::jsonObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        // The log gets the parser's message and offset, not the text itself.
        qCWarning(lcText) << "not JSON:" << error.errorString() << "at offset" << error.offset;
        return std::nullopt;
    }
    // Valid JSON of another kind, such as "[1]", gives none without a log line.
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QList<StringSegment> StringHelpers::splitSegments(const QString &text, const QStringList &keywords)
{
    QList<StringSegment> segments;
    QString rest = text;
    int id = 0;
    for (const QString &keyword : keywords) {
        if (keyword.isEmpty())
            continue;
        const qsizetype at = rest.indexOf(keyword);
        // A keyword that is missing or comes again later is skipped and leaves the rest untouched
        // for the next keyword.
        if (at < 0 || rest.indexOf(keyword, at + keyword.size()) >= 0)
            continue;
        // Plain text gets even ids and keywords odd ones: "a b c" cut at "b" gives 0 "a ", 1 "b",
        // 2 " c". A keyword at the very start still gets an empty segment before it, which keeps
        // this alternation.
        segments.append({id, rest.left(at), false});
        segments.append({id + 1, keyword, true});
        id += 2;
        rest = rest.mid(at + keyword.size());
    }
    segments.append({id, rest, false});
    return segments;
}

bool StringHelpers::containsChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

QString StringHelpers::maskedEmail(const QString &text)
{
    // Empty parts are dropped, so the first piece is never empty and the length below is at least
    // 1. For "@b.c" the first piece is "b.c", which is then masked like a local part.
    const QStringList pieces = text.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    const QString &local = pieces.first();
    QString masked;
    switch (const qsizetype length = PerceivedCharacters::count(local)) {
    case 1:
        masked = QStringLiteral("*");
        break;
    case 2:
        masked = PerceivedCharacters::left(local, 1) + QStringLiteral("*");
        break;
    case 3:
        masked = PerceivedCharacters::left(local, 1) + QStringLiteral("**");
        break;
    case 4:
        masked = PerceivedCharacters::left(local, 2) + QStringLiteral("**");
        break;
    default:
        // Five characters or more: the last four are starred, so "anna.b" gives "an****".
        masked = PerceivedCharacters::left(local, length - 4) + QStringLiteral("****");
        break;
    }
    if (pieces.size() > 1)
        masked += QLatin1Char('@') + pieces.at(1);
    return masked;
}

QStringList StringHelpers::splitComponents(const QString &text, const QString &separator, bool keepLeading)
{
    // An empty separator cuts nothing; the whole text is the only piece.
    if (separator.isEmpty())
        return text.isEmpty() ? QStringList{} : QStringList{text};
    // For "/a//b" and "/" this gives "a" and "b"; keepLeading then puts "" in front, which tells
    // the text from "a//b".
    QStringList pieces = text.split(separator, Qt::SkipEmptyParts);
    if (keepLeading && text.startsWith(separator))
        pieces.prepend(QString());
    return pieces;
}

namespace {
QString transliterated(icu::Transliterator *transliterator, const QString &text)
{
    if (!transliterator)
        return text;
    // ICU works in place on its own copy, and the length is read afterwards because it can change:
    // two Chinese characters may become six Latin ones.
    icu::UnicodeString transcribed(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(transcribed);
    return QString(reinterpret_cast<const QChar *>(transcribed.getBuffer()), transcribed.length());
}

// A transliterator is costly to make and not thread-safe: each rule set gets one per thread.
std::unique_ptr<icu::Transliterator> makeTransliterator(const char *rules)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
        icu::UnicodeString::fromUTF8(rules), UTRANS_FORWARD, status));
    // A failure becomes null, which transliterated() answers with the unchanged text.
    return U_SUCCESS(status) ? std::move(made) : nullptr;
}
} // namespace

QString StringHelpers::latinTranscription(const QString &text)
{
    // Made on a thread's first call and kept until the thread ends; a null from a failed creation
    // is kept too and not tried again.
    thread_local std::unique_ptr<icu::Transliterator> transliterator =
        makeTransliterator("Any-Latin; Latin-ASCII");
    return transliterated(transliterator.get(), text);
}

QString StringHelpers::latinFolded(const QString &text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator =
        makeTransliterator("Any-Latin; NFD; [:Nonspacing Mark:] Remove; NFC");
    return transliterated(transliterator.get(), text);
}
