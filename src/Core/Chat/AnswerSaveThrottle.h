#pragma once

#include <QtGlobal>

#include <optional>

// When one request's streaming answers go to the store. Each save writes the whole answers, so saving
// every piece would cost more per piece the longer the answer grows; instead an update is saved at once
// when it finishes or fails an answer (done, stop, error, cut), or when the last save is at least
// `intervalMs` old, and otherwise the newest answers are saved when the interval is over. Times are
// milliseconds on any steady clock.
class AnswerSaveThrottle
{
public:
    static constexpr int defaultIntervalMs = 200;

    explicit AnswerSaveThrottle(int intervalMs = defaultIntervalMs)
        : m_intervalMs(intervalMs)
    {}

    // An update came. Returns 0: save now; a delay: save the newest answers after it; none: a save is
    // already waiting.
    std::optional<int> update(qint64 nowMs, bool finishesOrFails);
    // The waiting time is over: true when there is something to save.
    bool waitOver();
    // The answers were handed to the store.
    void saved(qint64 nowMs);

private:
    int m_intervalMs;
    std::optional<qint64> m_lastSaveMs;
    bool m_waiting = false;
    bool m_unsaved = false;
};
