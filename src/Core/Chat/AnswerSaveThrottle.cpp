/*
 * Decides when to save: a first, finishing or overdue update goes at once, and others share one
 * pending wait.
 */
#include "Core/Chat/AnswerSaveThrottle.h"

std::optional<int> AnswerSaveThrottle::update(qint64 nowMs, bool finishesOrFails)
{
    m_unsaved = true;
    if (finishesOrFails || !m_lastSaveMs || nowMs - *m_lastSaveMs >= m_intervalMs)
        return 0;
    if (m_waiting)
        return std::nullopt;
    m_waiting = true;
    // With a save at 1000 and an interval of 200, an update at 1050 waits 150.
    return int(*m_lastSaveMs + m_intervalMs - nowMs);
}

bool AnswerSaveThrottle::waitOver()
{
    m_waiting = false;
    return m_unsaved;
}

void AnswerSaveThrottle::saved(qint64 nowMs)
{
    m_lastSaveMs = nowMs;
    m_unsaved = false;
}
