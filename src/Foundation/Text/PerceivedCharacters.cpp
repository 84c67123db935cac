/*
 * Steps through a text from one grapheme boundary to the next, to count its characters or to find
 * a cut that splits none.
 */
#include "Foundation/Text/PerceivedCharacters.h"

#include <QTextBoundaryFinder>

qsizetype PerceivedCharacters::count(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    while (finder.toNextBoundary() != -1)
        ++characters;
    return characters;
}

QString PerceivedCharacters::left(const QString &text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) != -1) {
        // The boundary is a UTF-16 offset: for "e" with a combining accent followed by "x", a
        // limit of 1 cuts at 2.
        if (++characters == limit)
            return text.left(position);
    }
    return text;
}
