#pragma once

#include <QLocale>
#include <QTranslator>

// The program's texts in the user's language: the embedded translation for the locale's languages in order,
// else the English one, which also gives the wording of this desktop to texts that name another system's
// things. Installed on the application while the object lives.
class ProgramTranslation
{
public:
    explicit ProgramTranslation(const QLocale &locale = QLocale::system());
    ~ProgramTranslation();
    ProgramTranslation(const ProgramTranslation &) = delete;
    ProgramTranslation &operator=(const ProgramTranslation &) = delete;

    // The language of the translation in force ("en"); empty when none could be loaded.
    QString language() const { return m_translator.language(); }

private:
    QTranslator m_translator;
};
