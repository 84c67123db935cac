#pragma once

#include <QWidget>

class AICustomTextField;
class AICustomTextFieldStateData;
class AIUser;
class BottomKeyboardShortcutView;
class FastSmartAskModel;
class FastSmartSearchManage;
class ManagedObjectContext;
class QuickActionListView;
class SettingsStore;
class TopPromptView;

// The quick-ask panel's question page: the one-time tip, the input row (the product image and the field bound
// to the manager's `search`), the quick-action list and the key hints. Return, a click on a row or Run Action
// run the highlighted action; the field takes the focus 0.5 s after each turn to the question page. Made
// anew, with fresh states, each time the panel returns to its question page.
class FastSmartAskView : public QWidget
{
    Q_OBJECT
public:
    FastSmartAskView(FastSmartSearchManage &manager, ManagedObjectContext *viewContext, AIUser *user,
                     SettingsStore &defaults, QWidget *parent = nullptr);

    FastSmartAskModel &model() const { return *m_model; }
    AICustomTextFieldStateData *inputState() const { return m_inputState; }
    AICustomTextField *field() const { return m_field; }
    QuickActionListView *list() const { return m_list; }
    BottomKeyboardShortcutView *hints() const { return m_hints; }
    // The tip card, or null when it does not show.
    TopPromptView *tip() const { return m_tip; }

    // The page is being replaced: it stops following the manager at once.
    void retire();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followSearch();
    void focusInput();
    void sendReturn();

    FastSmartAskModel *m_model;
    AICustomTextFieldStateData *m_inputState;
    QWidget *m_inputRow = nullptr;
    AICustomTextField *m_field = nullptr;
    QuickActionListView *m_list = nullptr;
    BottomKeyboardShortcutView *m_hints = nullptr;
    TopPromptView *m_tip = nullptr;
    QWidget *m_tipSlot = nullptr;
    bool m_shown = false;
};
