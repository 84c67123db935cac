/*
 * Answers from public fields that the test fills in, looked up afresh at each call, so a changed
 * field shows in the next answer.
 */
#pragma once

#include "Foundation/ScreenSpaces.h"

#include <QHash>

// Screens as the test sets them; counts how often the full-screen state was read.
class RecordingScreenSpaces : public ScreenSpaces
{
public:
    QList<Screen> screens() const override { return list; }
    QSet<quint32> fullScreenNumbers() const override
    {
        ++reads;
        return full;
    }
    std::optional<quint32> screenOf(const QObject *window) const override
    {
        const auto found = windows.constFind(window);
        // A window not in the table has no screen, which differs from screen number 0.
        return found == windows.cend() ? std::nullopt : std::optional<quint32>(*found);
    }
    QPoint cursorPosition() const override { return cursor; }

    QList<Screen> list;
    QSet<quint32> full;
    QHash<const QObject *, quint32> windows;
    QPoint cursor;
    mutable int reads = 0;
};
