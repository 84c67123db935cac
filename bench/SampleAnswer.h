#pragma once

#include <QString>

// A typical answer of the chat page's benchmarks: a list, a code block, emphasis and a link (about 500
// characters of Markdown).
inline const QString sampleAnswer = QStringLiteral(
    "Here is a way to do it, with the reasons behind each step.\n\n"
    "1. Read the input once and keep it in a list.\n2. Sort it by the key you need.\n"
    "3. Walk the list and group equal keys.\n\n"
    "```python\nfrom itertools import groupby\n\ndef grouped(items, key):\n"
    "    for k, group in groupby(sorted(items, key=key), key=key):\n        yield k, list(group)\n```\n\n"
    "This runs in **O(n log n)** because of the sort; the grouping itself is linear. "
    "See [the docs](https://docs.python.org/3/library/itertools.html) for `groupby`.\n\n");
