/*
 * Polls the given check through single delayed calls, each arming the next until the check returns
 * true, then records success and signals it. The two static helpers prepare the drag instruction's
 * height and rich text.
 */
#include "Models/Guides/AccessibilityGuideModel.h"

#include "Foundation/DelayScheduler.h"

AccessibilityGuideModel::AccessibilityGuideModel(std::function<bool()> isTrusted, DelayScheduler &scheduler,
                                                 QObject *parent)
    : QObject(parent)
    , m_isTrusted(std::move(isTrusted))
    , m_scheduler(scheduler)
{}

void AccessibilityGuideModel::startPoll()
{
    if (m_polling || m_success)
        return;
    m_polling = true;
    scheduleCheck();
}

void AccessibilityGuideModel::scheduleCheck()
{
    m_scheduler.schedule(pollIntervalMs, this, [this] {
        // An empty function counts as "not yet", so the poll goes on instead of throwing.
        if (!m_isTrusted || !m_isTrusted()) {
            scheduleCheck();
            return;
        }
        // Both flags change before the signal, so a slot that reads them or calls startPoll()
        // meets the finished state.
        m_polling = false;
        m_success = true;
        Q_EMIT successChanged();
    });
}

int AccessibilityGuideModel::messageHeight(const QString &languageCode)
{
    return languageCode.startsWith(QLatin1String("zh")) || languageCode == QLatin1String("ko") ? 45 : 68;
}

QString AccessibilityGuideModel::dragMessageHtml(const QString &format, const QString &phrase)
{
    const QString placeholder = QStringLiteral("%@");
    const qsizetype at = format.indexOf(placeholder);
    const auto lines = [](QString text) {
        // Escaping comes first; done later, it would turn the line break tags into visible text.
        return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    if (at < 0)
        return lines(format);
    // In "Drag %@ in" the placeholder is at 5 and two characters long, so the tail starts at 7.
    return lines(format.left(at)) + QStringLiteral("<b>") + lines(phrase) + QStringLiteral("</b>") +
           lines(format.mid(at + placeholder.size()));
}
