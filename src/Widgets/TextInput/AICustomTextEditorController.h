#pragma once

#include "Foundation/Text/KeyShortcutMatcher.h"
#include "Widgets/TextInput/AICustomTextEditorView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;

// The behaviour of one multi-line editor, made and kept by the editor's owner: it hears the text view's
// keys and edits, cuts user edits at the character limit, keeps the placeholder right, and publishes the
// text, the caret index and the owner's key combinations. Its signals reach only those connected when they
// are sent. "TEXT_EDITOR_REMOVE_MONITOR" / "TEXT_EDITOR_ADD_MONITOR" on the notification bus switch the key
// lists of every editor off and on; the command map below still applies while they are off.
class AICustomTextEditorController : public QObject
{
    Q_OBJECT
public:
    explicit AICustomTextEditorController(QObject *parent = nullptr);

    // Set by the view when it makes its widgets.
    void attach(AICustomTextEditorView::MyTextView *textView, QLabel *placeholder);
    AICustomTextEditorView::MyTextView *textView() const;

    // Remembers that the automatic focus has been applied (AICustomTextEditorView).
    bool autoFocus = false;
    // Whether the text view may give the focus away inside its window; the owner sets it.
    bool canEndEdit = true;
    // Characters are user-perceived characters; none means no limit.
    std::optional<int> maxCharacters;
    KeyShortcutMatcher::Shortcuts returnKeyboardShortcuts;
    KeyShortcutMatcher::Shortcuts newlineKeyboardShortcuts;

    // The key monitor: the owner's combinations are looked for before the text view sees a key.
    void addMonitor();
    void removeMonitor();
    bool hasMonitor() const { return m_monitor; }

    // Replaces the UTF-16 range [start, start + length) of the text (not cut to the limit), runs the
    // callback, then publishes the caret index and the text.
    void replaceCharacters(int start, int length, const QString &string,
                           const std::function<void()> &callback = {});
    // Shows the text when it differs, then publishes it in every case (not cut to the limit).
    void setText(const QString &text);
    // A combination of the owner's lists, while the program is active, the text view holds the focus of
    // the active window and no input method composes: a return combination is published; a newline
    // combination breaks the line at the selection, publishes the text and is published.
    bool matchKeyboardShortcut(const KeyShortcutMatcher::Key &key);

    // The text view's calls.
    // An editing command: whether it is consumed (the text view does not perform it).
    bool doCommand(EditorCommand command);
    void textDidChange();
    void textDidEndEditing();

Q_SIGNALS:
    void changeSubject(const QString &text, AICustomTextEditorController *controller);
    void changeIndexSubject(int index);
    // A change (a paste) went past maxCharacters and the rest was cut off.
    void textCut();
    void keyboardShortcutSubject(const KeyCombo &combo, AICustomTextEditorController *controller);
    void newlineKeyboardShortcutSubject(const KeyCombo &combo, AICustomTextEditorController *controller);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mayMatch() const;
    void updatePlaceholder();
    void hidePlaceholder();
    void publish();
    int caretIndex() const;

    QPointer<AICustomTextEditorView::MyTextView> m_textView;
    QPointer<QLabel> m_placeholder;
    bool m_monitor = true;
    // Set while the controller itself changes the text, which is not a user edit.
    int m_changingText = 0;
};
