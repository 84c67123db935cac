/*
 * Decides when to ask for a rating and keeps its whole memory in the settings store, so the rules
 * hold across starts. The delayed start prompt and checkRatingPrompt() both end in
 * showRatingPrompt(), which picks the card or the page. The count and date it writes there are
 * what the gates read next time.
 */
#include "Models/Settings/KSCommentOnStar.h"

#include "Foundation/Clock.h"
#include "Foundation/DelayScheduler.h"
#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsStore.h"

KSCommentOnStar::KSCommentOnStar(SettingsStore &standard, Hooks hooks, DelayScheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_standard(standard)
    , m_hooks(std::move(hooks))
    , m_scheduler(scheduler)
{}

void KSCommentOnStar::init()
{
    if (m_standard.doubleValue(firstTimeKey) == 0) {
        m_standard.setValue(firstTimeKey, Clock::now());
        return;
    }
    // A counted run from any entry ends the start prompt, since the count then stays above 0.
    if (m_standard.intValue(alreadyShownCountKey) == 0)
        m_scheduler.schedule(startDelayMs, this, [this] { showRatingPrompt(false); });
}

QUrl KSCommentOnStar::reviewPage() const
{
    // StrictMode makes a malformed address invalid instead of letting QUrl correct it.
    const QUrl url(m_standard.stringValue(reviewPageKey).value_or(QString()), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

double KSCommentOnStar::daysSinceLastRun() const
{
    return (Clock::now() - m_standard.doubleValue(alreadyShownDateKey)) / day;
}

void KSCommentOnStar::checkRatingPrompt(bool alert)
{
    // The wait grows with the count: after 6 days a count of 1 is due, while a count of 2 waits
    // for day 10.
    const int count = m_standard.intValue(alreadyShownCountKey);
    const bool due = m_standard.doubleValue(alreadyShownDateKey) == 0 || count == 0 || daysSinceLastRun() >= 10 ||
                     (count == 1 && daysSinceLastRun() >= 5);
    if (due)
        showRatingPrompt(alert);
}

void KSCommentOnStar::showRatingPrompt(bool alert)
{
    if (m_hooks.isSignInOpen && m_hooks.isSignInOpen())
        return;
    // Nothing to show: nothing is counted as shown or logged as sent.
    const QUrl page = reviewPage();
    if (page.isEmpty())
        return;
    Analytics::log(GAEvent::Setting_menu_rateus,
                   QVariantMap{{QStringLiteral("alert"), alert ? QStringLiteral("true") : QStringLiteral("false")}});
    const int count = m_standard.intValue(alreadyShownCountKey);
    // The card can come at counts 0, 1 and 2, the last two after 3 days. From count 3 on, a run
    // opens something just when alert is true.
    const bool requestDue = count == 0 || (count <= 2 && daysSinceLastRun() >= 3);
    if (requestDue) {
        if (m_hooks.showRequestCard) {
            m_hooks.showRequestCard(page);
            Analytics::log(GAEvent::Setting_menu_rateus_sent,
                           QVariantMap{{QStringLiteral("index"), QString::number(count)}});
        }
    } else if (alert && m_hooks.openUrl) {
        m_hooks.openUrl(page);
        Analytics::log(GAEvent::Setting_menu_review);
    }
    // The date is written after requestDue was worked out; earlier, daysSinceLastRun() would give
    // about 0 and hold the card back.
    m_standard.setValue(alreadyShownCountKey, count + 1);
    m_standard.setValue(alreadyShownDateKey, Clock::now());
}
