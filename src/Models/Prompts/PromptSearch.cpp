/*
 * Answers whether a prompt name fits a search, comparing against an upper-cased and a Latin form
 * that are worked out once per name and then cached.
 */
#include "Models/Prompts/PromptSearch.h"

#include "Foundation/Text/StringHelpers.h"

namespace {
// More distinct names than any user keeps: the cache starts again rather than grow without end.
constexpr qsizetype maxCachedNames = 4096;
} // namespace

const PromptSearch::Forms &PromptSearch::forms(const QString &name) const
{
    auto found = m_forms.constFind(name);
    if (found == m_forms.cend()) {
        if (m_forms.size() >= maxCachedNames)
            m_forms.clear();
        found = m_forms.insert(name, {name.toUpper(), compactLatin(name)});
    }
    // The reference points into the hash, so it holds only until the next call, which may insert
    // or clear.
    return *found;
}

bool PromptSearch::matches(const QString &name, const QString &search) const
{
    if (search.isEmpty())
        return true;
    const Forms &known = forms(name);
    return known.upper.contains(search.toUpper()) || known.latin.startsWith(search.front());
}

QString PromptSearch::compactLatin(const QString &name)
{
    return StringHelpers::latinTranscription(name).remove(QLatin1Char(' '));
}
