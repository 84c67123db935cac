/*
 * Shortens text to a limit without leaving half a surrogate pair at its end.
 */
#include "Service/Pipeline/ReplyTextBounds.h"

namespace AINetwork::ReplyTextBounds {

QString cut(QString text, qsizetype limit)
{
    if (text.size() <= limit)
        return text;
    qsizetype end = limit;
    // With limit 4 and a pair at indexes 3 and 4, the cut moves to 3. Index `end` exists because
    // the text is longer than the limit.
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    text.truncate(end);
    return text;
}

std::optional<QString> cut(std::optional<QString> text, qsizetype limit)
{
    if (text)
        *text = cut(std::move(*text), limit);
    return text;
}

} // namespace AINetwork::ReplyTextBounds
