#pragma once

#include <QLocale>
#include <QString>

// The language of the program's interface: a code such as "de", "pt-BR" or "zh-Hant", whether it is
// written right to left, and its name in its own language.
namespace InterfaceLanguage {
// A locale's language, script and region codes; empty where it has none.
struct LocaleParts
{
    QString language;
    QString script;
    QString region;
};
LocaleParts partsOf(const QLocale &locale);

struct Code
{
    QString code;
    bool rightToLeft = false;
};

// The code for a locale's language, script and region codes (empty where the locale has none): Chinese
// with its script ("zh-Hans" without one), the regional forms pt-PT, pt-BR, fr-CA, es-419, en-AU, en-GB
// and en-IN with their region, every other language alone; "en" without a language.
Code codeFor(const QString &language, const QString &script, const QString &region);
// "繁體中文", "简体中文", else the language's own name of the code (with its region), else "English".
QString displayNameFor(const QString &code);

// The user's first interface language (LANGUAGE, LC_MESSAGES, LANG), or the default locale's.
QLocale uiLocale();

// Worked out on first use and kept for the run.
QString currentLanguageCode();
bool isRightToLeft();
QString currentLanguageDisplayName();
} // namespace InterfaceLanguage
