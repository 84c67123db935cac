#pragma once

#include "Models/Guides/NewUserGuideItem.h"

#include <QObject>

#include <functional>

class AppContext;
class GlobalStatus;

// The new-user guide's state and its buttons: which page is shown, whether the quick-ask panel has been
// shown, which button stands left and right, and what each does. Main thread.
class NewUserGuideViewModel : public QObject
{
    Q_OBJECT
public:
    enum class LeftButton { skip, goBack };
    // "Continue", "Quick Ask (%@)", "Open Orbel".
    enum class RightButton { next, quickAsk, openOrbel };

    static constexpr int guideWidth = 644;
    static constexpr int moreGuideWidth = 740;

    // `finish` ends the guide ("Skip", "Open Orbel").
    NewUserGuideViewModel(AppContext &context, GlobalStatus &status, std::function<void()> finish,
                          QObject *parent = nullptr);

    NUGuideTabType selected() const { return m_selected; }
    const QList<NewUserGuideItem> &models() const { return m_models; }
    // Set once the quick-ask panel has shown, by any means; never set back while the guide lives.
    bool isAskShowing() const { return m_isAskShowing; }
    void setAskShowing();

    LeftButton leftButton() const;
    RightButton rightButton() const;
    // The guide's width for the shown page.
    int viewWidth() const;
    // "Quick Ask (%@)" with the display text of the user's quick-ask hot key (empty for an empty key list).
    QString quickAskTitle() const;

    void pressLeft();
    void pressRight();

Q_SIGNALS:
    void selectedChanged(NUGuideTabType selected);
    // The buttons changed: another page, or the quick-ask panel showed.
    void buttonsChanged();
    // The right button has turned into "Quick Ask (%@)".
    void quickAskButtonShown();

private:
    void select(NUGuideTabType tab);

    AppContext &m_context;
    GlobalStatus &m_status;
    std::function<void()> m_finish;
    NUGuideTabType m_selected = NUGuideTabType::welcome;
    QList<NewUserGuideItem> m_models;
    bool m_isAskShowing = false;
};
