#pragma once

#include <QPushButton>

class QGraphicsDropShadowEffect;

// The capsule at the bottom of the chats column that opens the quick-ask panel, 216 by 32, naming the
// panel's hot key. Under the pointer its text, outline and glow take "mac-main-default".
class QuickAskButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(bool hover READ hover NOTIFY hoverChanged)
public:
    explicit QuickAskButton(QWidget *parent = nullptr);

    // The hot key's chord ("Ctrl+Alt+Space").
    void setShortcutText(const QString &shortcut);
    bool hover() const { return m_hover; }

Q_SIGNALS:
    void hoverChanged();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHover(bool hover);
    void updateGlow();

    bool m_hover = false;
    QGraphicsDropShadowEffect *m_glow;
};
