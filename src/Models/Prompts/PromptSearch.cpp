#include "Models/Prompts/PromptSearch.h"

#include "Foundation/Text/StringHelpers.h"

namespace {
// More distinct names than any user keeps: the cache starts again rather than grow without end.
constexpr qsizetype maxCachedNames = 4096;
} // namespace

bool PromptSearch::matches(const QString &name, const QString &search) const
{
    if (search.isEmpty())
        return true;
    if (name.toUpper().contains(search.toUpper()))
        return true;
    auto latin = m_latinNames.constFind(name);
    if (latin == m_latinNames.cend()) {
        if (m_latinNames.size() >= maxCachedNames)
            m_latinNames.clear();
        latin = m_latinNames.insert(name, compactLatin(name));
    }
    return latin->startsWith(search.front());
}

QString PromptSearch::compactLatin(const QString &name)
{
    return StringHelpers::latinTranscription(name).remove(QLatin1Char(' '));
}
