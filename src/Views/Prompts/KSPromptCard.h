#pragma once

#include <QPointer>
#include <QWidget>

class AIPrompt;
class ContentButton;
class KSQuickActionView;
class QGraphicsOpacityEffect;
class QLabel;

// One prompt on the settings Prompts page, 262 × 66: its icon, title and text, and a small button in the
// top-trailing corner that opens the prompt's info sheet (read-only for a preset). At rest a thin border;
// under the pointer a fill and the small button; under an accepted drag the dashed outline, its text
// hidden. Dragging a card moves its prompt through the page. The formatting prompt's card is never
// dragged, never a drop target and never shows hover.
class KSPromptCard : public QWidget
{
    Q_OBJECT
public:
    // The drag's payload: the prompt's object URI, as UTF-8.
    static constexpr const char *mimeType = "application/x-orbel-prompt-uri";
    static constexpr int cardWidth = 262;
    static constexpr int cardHeight = 66;

    KSPromptCard(AIPrompt *prompt, KSQuickActionView &page, QWidget *parent = nullptr);

    AIPrompt *prompt() const { return m_prompt; }
    bool isFormatting() const { return m_formatting; }
    bool isHover() const { return m_isHover; }
    bool dragIn() const { return m_dragIn; }
    ContentButton *smallButton() const { return m_small; }
    // The small button's image: "setting_prompt_info" for a preset, else "setting_prompt_edit".
    QString smallButtonImage() const;
    // The hover step that follows 0.1 s after the pointer entered (public for tests).
    void settleHover();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setHover(bool hover);
    void setDragIn(bool in);
    void updateLook();

    QPointer<AIPrompt> m_prompt;
    KSQuickActionView &m_page;
    bool m_formatting;
    bool m_isHover = false;
    bool m_dragIn = false;
    bool m_isHoverEdit = false;
    QWidget *m_text;
    QGraphicsOpacityEffect *m_textOpacity;
    ContentButton *m_small;
    QGraphicsOpacityEffect *m_smallOpacity;
    QPoint m_pressAt;
    bool m_pressed = false;
};
