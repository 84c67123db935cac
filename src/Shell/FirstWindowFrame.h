#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs `then` once, on the turn after the first window `matches` takes has painted (its frame has gone to
// the display by then), or after `limitMs` when none paints that soon. Main thread; deletes itself.
class FirstWindowFrame : public QObject
{
    Q_OBJECT
public:
    using Matches = std::function<bool(const QWidget *window)>;
    static void after(int limitMs, Matches matches, std::function<void()> then);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FirstWindowFrame(int limitMs, Matches matches, std::function<void()> then);
    void run();

    Matches m_matches;
    std::function<void()> m_then;
};
