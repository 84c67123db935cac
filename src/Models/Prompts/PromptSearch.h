#pragma once

#include <QHash>
#include <QString>

// The prompt picker's search rule for one prompt name: an empty search finds every name; a name that holds
// the search (both upper-cased) is found; otherwise a name whose Latin transcription (no diacritics, no
// spaces) begins with the search's first character, case counting, so "Tq" finds "Translate" and "f" finds
// "翻译". The upper-cased name and its transcription are remembered per name: ICU's transform costs far more
// than the comparison.
class PromptSearch
{
public:
    bool matches(const QString &name, const QString &search) const;
    // The name in Latin letters without diacritics and spaces.
    static QString compactLatin(const QString &name);

private:
    struct Forms
    {
        QString upper;
        QString latin;
    };
    const Forms &forms(const QString &name) const;

    mutable QHash<QString, Forms> m_forms;
};
