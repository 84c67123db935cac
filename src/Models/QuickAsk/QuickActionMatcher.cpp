/*
 * Picks and orders the entries that fit the typed text. Query and entry names are lower-cased and
 * stripped of spaces, and an entry passes if the query is inside its plain title or its initials,
 * or starts its folded title. One-character queries also rank entries by where that character
 * first occurs in the rank name.
 */
#include "Models/QuickAsk/QuickActionMatcher.h"

#include "Foundation/Text/StringHelpers.h"

#include <algorithm>

namespace {
QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}
} // namespace

QString QuickActionMatcher::query(const QString &typed)
{
    return withoutSpaces(StringHelpers::latinFolded(typed).toLower());
}

const QuickActionMatcher::Keys &QuickActionMatcher::keys(const Entry &entry)
{
    // The null character keeps pairs apart: "ab" with "c" and "a" with "bc" get different cache
    // keys.
    const QString cacheKey = entry.title + QChar(0) + entry.rankName;
    auto found = m_keys.constFind(cacheKey);
    if (found != m_keys.cend())
        return *found;
    Keys made;
    made.plainKey = withoutSpaces(entry.title.toLower());
    const QString foldedTitle = StringHelpers::latinFolded(entry.title).toLower();
    // "Fix My Text" gives "fmt". Skipping empty parts keeps front() off an empty string when
    // spaces are doubled.
    for (const QString &piece : foldedTitle.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        made.initials += piece.front();
    made.foldedKey = withoutSpaces(foldedTitle);
    made.rankKey = withoutSpaces(StringHelpers::latinFolded(entry.rankName.toLower()));
    return *m_keys.insert(cacheKey, made);
}

QList<int> QuickActionMatcher::match(const QList<Entry> &entries, const QString &typed)
{
    const QString q = query(typed);
    struct Ranked
    {
        int index;
        qsizetype rank;
    };
    QList<Ranked> ranked;
    QList<int> unranked;
    for (int i = 0; i < entries.size(); ++i) {
        const Keys &k = keys(entries.at(i));
        // QString::contains finds "" everywhere; here an empty query is contained in nothing.
        const bool contained = !q.isEmpty() && (k.plainKey.contains(q) || k.initials.contains(q));
        // Every string starts with "", so an empty query lets all entries through.
        if (!contained && !k.foldedKey.startsWith(q))
            continue;
        const qsizetype rank = q.size() == 1 ? k.rankKey.indexOf(q.front()) : -1;
        // Prepending reverses the unranked: entries 0, 2 and 5 come out as 5, 2, 0, after the
        // ranked ones.
        if (rank >= 0)
            ranked.append({i, rank});
        else
            unranked.prepend(i);
    }
    // Stable, so entries with equal rank keep their given order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked &a, const Ranked &b) { return a.rank < b.rank; });
    QList<int> order;
    order.reserve(ranked.size() + unranked.size());
    for (const Ranked &r : ranked)
        order.append(r.index);
    order.append(unranked);
    return order;
}
