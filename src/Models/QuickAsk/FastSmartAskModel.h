#pragma once

#include "Models/QuickAsk/FastSmartSearchManage.h"

#include <QObject>
#include <QPointer>

#include <optional>

class AIUser;
class ManagedObjectContext;
class QuickActionListModel;
class SettingsStore;

// The decisions of the quick-ask box, the question page: its quick-action list, running the highlighted
// action (Return in the field, a click on a row, "Run Action"), Esc (clears the typed text, else closes the
// panel), the first-show tip and the field's focus 0.5 s after each turn to the question page. One per box;
// the root makes a new box each time the panel returns to its question page. Main thread.
class FastSmartAskModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int focusDelayMs = 500;
    // Marks that a box has left the screen once (the standard settings).
    static inline const QString shownKey = QStringLiteral("FastAskViewShowed");

    // `defaults`: the standard settings.
    FastSmartAskModel(FastSmartSearchManage &manager, ManagedObjectContext *viewContext, AIUser *user,
                      SettingsStore &defaults, QObject *parent = nullptr);

    FastSmartSearchManage &manager() const { return m_manager; }
    QuickActionListModel &list() const { return *m_list; }

    // The box came on screen; `guideOpen`: the new-user guide's window is open.
    void appeared(bool guideOpen);
    // The box left the screen: no later box shows the tip.
    void disappeared();
    bool showsTip() const;
    // The input row's height for the panel's style.
    int inputRowHeight() const;

    // Runs the highlighted action: its prompt (or none for Ask) and, for Ask or a prompt row, the typed text.
    void runHitAction();
    // Esc on the question page: clears the typed text, or closes the panel.
    void handleEscape(quint32 key);
    // The Esc hint's label.
    QString escapeTitle() const;
    // Run Action works only with a highlighted action.
    bool runActionEnabled() const;
    // Stops following the manager (the box is being replaced).
    void detach();

Q_SIGNALS:
    // Empty the field (which reports "" to the list and the manager).
    void clearInputRequested();
    // Give the field the keyboard focus.
    void focusRequested();
    // Run Action is about to switch the panel to its result page.
    void handingOver();
    // The Esc title or Run Action's state changed.
    void hintsChanged();

private:
    void followPage();

    FastSmartSearchManage &m_manager;
    QPointer<AIUser> m_user;
    SettingsStore &m_defaults;
    QuickActionListModel *m_list;
    std::optional<FastSmartSearchManage::PageType> m_pageType;
    bool m_fromGuide = false;
    bool m_detached = false;
};
