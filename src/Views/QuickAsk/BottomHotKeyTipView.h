#pragma once

#include <QWidget>

class AICustomTextFieldStateData;
class BottomHotKeyTipModel;
class FastSmartSearchManage;
class KeyHintButton;
class QShortcut;

// The result page's bottom bar, 41 high on "mac-bg-w3": "Continue in chat" (Ctrl+J, only for a finished
// answer with text), the Esc hint whose title is what Esc does now, and "Run Action" (Return in the page's
// field). A hint's click is its key.
class BottomHotKeyTipView : public QWidget
{
    Q_OBJECT
public:
    BottomHotKeyTipView(FastSmartSearchManage &manager, AICustomTextFieldStateData *inputStateData,
                        QWidget *parent = nullptr);

    BottomHotKeyTipModel &model() const { return *m_model; }
    KeyHintButton *continueHint() const { return m_continue; }
    KeyHintButton *escapeHint() const { return m_escape; }
    KeyHintButton *runActionHint() const { return m_runAction; }
    QShortcut *continueShortcut() const { return m_shortcut; }
    // Stops following the manager (the page is being replaced).
    void detach();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void follow();

    BottomHotKeyTipModel *m_model;
    AICustomTextFieldStateData *m_inputStateData;
    KeyHintButton *m_continue;
    QWidget *m_continueLine;
    KeyHintButton *m_escape;
    KeyHintButton *m_runAction;
    QShortcut *m_shortcut;
};
