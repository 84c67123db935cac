#pragma once

#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <QTextEdit>

// The editor's text view: plain text, transparent, lines at least 20 points high. Its key presses go to
// the controller's command handling before its own; Tab and Shift+Tab leave it, Ctrl+Tab types a tab; an
// image file dropped on it is announced, not inserted.
class AICustomTextEditorView::MyTextView : public QTextEdit
{
public:
    explicit MyTextView(QWidget *parent = nullptr);

    void setController(AICustomTextEditorController *controller) { m_controller = controller; }
    // Puts the caret into this editor when another text view or text field holds the window's focus (this
    // one included); when anything else does, or nothing, the focus stays where it is.
    void focus();
    // An input method is composing text.
    bool hasMarkedText() const;
    // Replaces the whole text without recording an undo step; lines keep their minimum height.
    void replaceText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void applyLineHeight();

    QPointer<AICustomTextEditorController> m_controller;
};
