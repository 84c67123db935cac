/*
 * Runs the guide as a small state machine over the selected page and whether the ask panel has
 * shown. leftButton() and rightButton() work out the buttons from these two on each call, and the
 * press methods act on the same answers, so what a button shows and what it does agree. Page
 * changes go through select(), which sends the signals, and the end of the guide goes through the
 * callback given at construction.
 */
#include "Models/Guides/NewUserGuideViewModel.h"

#include "Foundation/Log/GAEvent.h"
#include "Foundation/Settings/SettingsKeys.h"
#include "App/AppContext.h"
#include "App/GlobalStatus.h"

#include <QCoreApplication>

namespace {
void logPageEvent(GAEvent event, NUGuideTabType tab)
{
    // For the page more, the event's name gets "_more" at its end.
    Analytics::logEvent(Analytics::name(event) + QLatin1Char('_') + NUGuide::caseName(tab));
}
} // namespace

NewUserGuideViewModel::NewUserGuideViewModel(AppContext &context, GlobalStatus &status,
                                             std::function<void()> finish, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_status(status)
    , m_finish(std::move(finish))
    , m_models(NewUserGuideItem::guidePages(status.askShortcutText().value_or(QString())))
{}

void NewUserGuideViewModel::setAskShowing()
{
    if (m_isAskShowing)
        return;
    m_isAskShowing = true;
    Q_EMIT buttonsChanged();
}

NewUserGuideViewModel::LeftButton NewUserGuideViewModel::leftButton() const
{
    return m_selected == NUGuideTabType::welcome ? LeftButton::skip : LeftButton::goBack;
}

NewUserGuideViewModel::RightButton NewUserGuideViewModel::rightButton() const
{
    if (m_selected == NUGuideTabType::more)
        return RightButton::openOrbel;
    // Once the panel has shown, the same page offers next instead, and a press moves on to more.
    if (m_selected == NUGuideTabType::quickAsk && !m_isAskShowing)
        return RightButton::quickAsk;
    return RightButton::next;
}

int NewUserGuideViewModel::viewWidth() const
{
    return m_selected == NUGuideTabType::more ? moreGuideWidth : guideWidth;
}

QString NewUserGuideViewModel::quickAskTitle() const
{
    const QString keys = m_status.askShortcutText().value_or(QString());
    // The keys go in after the lookup, which needs the fixed source text to find its translation.
    return QCoreApplication::translate("NewUserGuideView", "Quick Ask (%@)")
        .replace(QStringLiteral("%@"), keys);
}

void NewUserGuideViewModel::pressLeft()
{
    if (leftButton() == LeftButton::skip) {
        m_finish();
        return;
    }
    select(NUGuide::previous(m_selected));
    // Logged after the move, so the event names the page arrived at: back from quickAsk logs
    // quickText.
    logPageEvent(GAEvent::app_guid_previous_page, m_selected);
}

void NewUserGuideViewModel::pressRight()
{
    switch (rightButton()) {
    case RightButton::next:
        select(NUGuide::next(m_selected));
        logPageEvent(GAEvent::app_guid_next_page, m_selected);
        break;
    case RightButton::quickAsk:
        // Set before the send, so a receiver that runs at once already finds it.
        m_status.fromGuide = true;
        m_context.showStatueAskWindow.send(true);
        // The page does not change here, so the event names quickAsk itself.
        logPageEvent(GAEvent::app_guid_next_page, NUGuideTabType::quickAsk);
        break;
    case RightButton::openOrbel:
        m_finish();
        // Uses a constant page and reads no member after the finish callback has run.
        logPageEvent(GAEvent::app_guid_next_page, NUGuideTabType::more);
        break;
    }
}

void NewUserGuideViewModel::select(NUGuideTabType tab)
{
    if (tab == m_selected)
        return;
    // The button is compared before and after the move, so the signal marks a turn into Quick Ask:
    // quickText to quickAsk sends it, unless the panel has already shown.
    const RightButton before = rightButton();
    m_selected = tab;
    Q_EMIT selectedChanged(tab);
    Q_EMIT buttonsChanged();
    if (before != RightButton::quickAsk && rightButton() == RightButton::quickAsk)
        Q_EMIT quickAskButtonShown();
}
