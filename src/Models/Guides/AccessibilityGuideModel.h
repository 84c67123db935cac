#pragma once

#include <QObject>

#include <functional>

class DelayScheduler;

// The input-access guide's logic: the trust check every 3 s (first after 3 s) from when the steps page
// shows until it succeeds, then the success page. The poll belongs to the model, which the guide's window
// owns: closing the window ends it. Main thread only.
class AccessibilityGuideModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 3000;

    AccessibilityGuideModel(std::function<bool()> isTrusted, DelayScheduler &scheduler,
                            QObject *parent = nullptr);

    // The steps page came on screen; a poll already running is not started twice.
    void startPoll();
    bool isPolling() const { return m_polling; }
    bool showSuccess() const { return m_success; }

    // The drag instruction's starting height: 45 for Chinese and Korean, else 68.
    static int messageHeight(const QString &languageCode);
    // The drag instruction as rich text: `format` with `phrase` in place of "%@", the phrase in bold. A
    // format without "%@" is shown as it is, without bold.
    static QString dragMessageHtml(const QString &format, const QString &phrase);

Q_SIGNALS:
    void successChanged();

private:
    void scheduleCheck();

    std::function<bool()> m_isTrusted;
    DelayScheduler &m_scheduler;
    bool m_polling = false;
    bool m_success = false;
};
