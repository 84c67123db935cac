#pragma once

#include <QWidget>

class FastSmartAskModel;
class KeyHintButton;
class WebAccessView;

// The quick-ask box's bottom bar, 41 high on "mac-bg-w3": the web-access switch, then the Esc hint ("Close
// Window", or "Clear Content" while text is typed) and the "Run Action" hint (enabled only with a highlighted
// action). A hint's click is its key: Esc goes to the manager's key subject, Run Action acts as Return.
class BottomKeyboardShortcutView : public QWidget
{
    Q_OBJECT
public:
    BottomKeyboardShortcutView(FastSmartAskModel &model, QWidget *parent = nullptr);

    KeyHintButton *escapeHint() const { return m_escape; }
    KeyHintButton *runActionHint() const { return m_runAction; }
    WebAccessView *webAccess() const { return m_webAccess; }

Q_SIGNALS:
    void runActionClicked();

private:
    void follow();

    FastSmartAskModel &m_model;
    WebAccessView *m_webAccess;
    KeyHintButton *m_escape;
    KeyHintButton *m_runAction;
};
