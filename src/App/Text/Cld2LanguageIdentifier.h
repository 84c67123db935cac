#pragma once

#include "App/Text/LanguageIdentifier.h"

// The program's language identifier: libcld2 in its best-effort mode (short pieces such as single words
// still get an answer), and a guess from the writing system where it gives none.
class Cld2LanguageIdentifier : public LanguageIdentifier
{
public:
    static const Cld2LanguageIdentifier &shared();
    std::optional<QString> dominantLanguage(const QString &text) const override;
};
