#pragma once

#include "Foundation/Text/LanguageIdentifier.h"

#include <QHash>
#include <QStringList>

// A language identifier that answers from a table (pieces it does not know have no language) and records
// every piece it is asked about.
class ScriptedLanguageIdentifier : public LanguageIdentifier
{
public:
    explicit ScriptedLanguageIdentifier(QHash<QString, QString> answers = {})
        : m_answers(std::move(answers))
    {}

    std::optional<QString> dominantLanguage(const QString &text) const override
    {
        m_asked.append(text);
        const auto found = m_answers.constFind(text);
        return found == m_answers.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }

    const QStringList &asked() const { return m_asked; }

private:
    QHash<QString, QString> m_answers;
    mutable QStringList m_asked;
};
