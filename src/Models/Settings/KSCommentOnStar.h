#pragma once

#include "App/Links/CommentOnStarLink.h"

#include <QObject>
#include <QUrl>

#include <functional>

class DelayScheduler;
class SettingsStore;

// The rating prompt: after some use (from the second sent message on, and once at a later start) and on
// the "Rate us" entries it asks for a rating. The request is the program's own small card whose button
// opens the configured review page; when the request is not due, "Rate us" opens that page directly. Without
// a configured page (https only) there is no prompt: the "Rate us" entries are hidden, and a run shows,
// counts and logs nothing. Nothing runs while the sign-in window is open. Its counters live in the standard settings. Main thread only.
class KSCommentOnStar : public QObject, public CommentOnStarLink
{
    Q_OBJECT
public:
    static inline const QString firstTimeKey = QStringLiteral("KSCommentOnStar.firstTime");
    static inline const QString alreadyShownCountKey = QStringLiteral("KSCommentOnStar.alreadyShownCount");
    static inline const QString alreadyShownDateKey = QStringLiteral("KSCommentOnStar.alreadyShownDate");
    // The review page (https), standard settings; none configured: no card and no page.
    static inline const QString reviewPageKey = QStringLiteral("ReviewPageURL");
    static constexpr int startDelayMs = 2000;
    static constexpr double day = 86400;

    struct Hooks
    {
        std::function<bool()> isSignInOpen;
        std::function<void(const QUrl &reviewPage)> showRequestCard;
        std::function<void(const QUrl &)> openUrl;
    };

    KSCommentOnStar(SettingsStore &standard, Hooks hooks, DelayScheduler &scheduler, QObject *parent = nullptr);

    // At start: the first start stores its time only; a later start with no prompt run yet runs one
    // (without alert) after 2 s.
    void init();

    void checkRatingPrompt(bool alert) override;
    void showRatingPrompt(bool alert) override;
    // Only with a review page to lead to.
    bool hasRatingPrompt() const override { return !reviewPage().isEmpty(); }

    // The configured review page; empty unless it is an https address.
    QUrl reviewPage() const;

private:
    double daysSinceLastRun() const;

    SettingsStore &m_standard;
    Hooks m_hooks;
    DelayScheduler &m_scheduler;
};
