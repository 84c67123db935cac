#pragma once

#include "Models/Guides/NewUserGuideViewModel.h"

#include <QWidget>

class GuideButton;
class NewUserGuidePage;
class QPropertyAnimation;
class QScrollArea;

// The new-user guide's content: the pages side by side in a pager that only the buttons move, and the row of
// a left and a right button with their keys (Escape for "Go back", Return for "Continue" and "Open Orbel",
// Option+Space for "Quick Ask (%@)").
class NewUserGuideView : public QWidget
{
    Q_OBJECT
public:
    // How long the pager takes to reach another page, in milliseconds.
    static constexpr int pagerDuration = 300;

    explicit NewUserGuideView(NewUserGuideViewModel *model, QWidget *parent = nullptr);

    NewUserGuideViewModel &model() const { return *m_model; }
    QScrollArea *pager() const { return m_pager; }
    const QList<NewUserGuidePage *> &pages() const { return m_pages; }
    GuideButton *skipButton() const { return m_skip; }
    GuideButton *goBackButton() const { return m_goBack; }
    GuideButton *quickAskButton() const { return m_quickAsk; }
    GuideButton *continueButton() const { return m_continue; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showButtons();
    void scrollToSelected();

    NewUserGuideViewModel *m_model;
    QScrollArea *m_pager;
    QList<NewUserGuidePage *> m_pages;
    QPropertyAnimation *m_scroll;
    GuideButton *m_skip;
    GuideButton *m_goBack;
    GuideButton *m_quickAsk;
    GuideButton *m_continue;
};
