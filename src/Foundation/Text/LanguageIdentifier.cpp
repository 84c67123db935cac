/*
 * Gives the default way to recognise many pieces: each is cut out and asked alone, so the answer
 * at an index belongs to the piece at that index, untold languages included.
 */
#include "Foundation/Text/LanguageIdentifier.h"

QList<std::optional<QString>> LanguageIdentifier::dominantLanguages(const QString &text,
                                                                    const QList<Piece> &pieces) const
{
    QList<std::optional<QString>> languages;
    languages.reserve(pieces.size());
    for (const Piece &piece : pieces)
        languages.append(dominantLanguage(text.mid(piece.start, piece.length)));
    return languages;
}
