#pragma once

#include "Foundation/Text/LanguageIdentifier.h"

// The program's language identifier: libcld2 in its best-effort mode (short pieces such as single words
// still get an answer), and a guess from the writing system where it gives none.
class Cld2LanguageIdentifier : public LanguageIdentifier
{
public:
    static const Cld2LanguageIdentifier &shared();
    std::optional<QString> dominantLanguage(const QString &text) const override;
    // One pass of the recogniser over the whole text (each call has a fixed cost of tens of microseconds):
    // a piece takes the language of the recognised runs covering most of it; a piece no run names is
    // asked about alone.
    QList<std::optional<QString>> dominantLanguages(const QString &text,
                                                    const QList<Piece> &pieces) const override;
};
