#pragma once

#include <QHash>
#include <QList>
#include <QString>

// Finds and orders the quick actions for a typed text. A title passes when its plain key (lowercased, no
// spaces) or its initials contain the folded query, or its folded key begins with it (an empty query is
// contained in nothing and begins everything). Folding is Latin script without diacritics. With a
// one-character query the titles whose rank key holds it come first, earliest position first; the rest
// stand in the reverse of the given order. Each title's keys are made once and kept until `forget`.
class QuickActionMatcher
{
public:
    struct Entry
    {
        // What the row shows (the prompt's localized title).
        QString title;
        // What the order is taken from (the prompt's localized `name`).
        QString rankName;
    };

    // The query a typed text stands for: folded, lowercased, spaces removed.
    static QString query(const QString &typed);

    // The positions in `entries` of those that match `typed`, in their order on screen.
    QList<int> match(const QList<Entry> &entries, const QString &typed);
    // Drops the kept keys (the prompts changed).
    void forget() { m_keys.clear(); }

private:
    struct Keys
    {
        QString plainKey;
        QString initials;
        QString foldedKey;
        QString rankKey;
    };
    const Keys &keys(const Entry &entry);

    QHash<QString, Keys> m_keys;
};
