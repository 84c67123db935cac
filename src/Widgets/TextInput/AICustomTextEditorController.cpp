/*
 * Sits between the text view and the owner. User edits arrive through textChanged, are cut to the
 * limit and published; replaceCharacters and setText raise m_changingText to skip that path, then
 * publish on their own. Keys have two ways in: the event filter while the monitor is on, and
 * doCommand, which the text view calls from its own key handling. Until attach() supplies a text
 * view, replacing text and matching keys do nothing.
 */
#include "Widgets/TextInput/AICustomTextEditorController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text/PerceivedCharacters.h"
#include "Widgets/TextInput/AICustomTextEditorMyTextView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
// Marks a stretch of edits made by the controller. The text view emits textChanged while the edit
// runs, so the depth is above zero when the handler tests it. A count lets stretches nest, and the
// destructor lowers it on every way out of the scope.
class ChangingText
{
public:
    explicit ChangingText(int &depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~ChangingText() { --m_depth; }
    ChangingText(const ChangingText &) = delete;
    ChangingText &operator=(const ChangingText &) = delete;

private:
    int &m_depth;
};
} // namespace

AICustomTextEditorController::AICustomTextEditorController(QObject *parent)
    : QObject(parent)
{
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this, [this](const QString &name) {
        if (name == QLatin1String("TEXT_EDITOR_ADD_MONITOR"))
            addMonitor();
        else if (name == QLatin1String("TEXT_EDITOR_REMOVE_MONITOR"))
            removeMonitor();
    });
    // Editing hides the placeholder even over an empty text; leaving the program brings it back
    // there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            updatePlaceholder();
    });
}

void AICustomTextEditorController::attach(AICustomTextEditorView::MyTextView *textView, QLabel *placeholder)
{
    if (m_textView)
        m_textView->removeEventFilter(this);
    m_textView = textView;
    m_placeholder = placeholder;
    if (!textView)
        return;
    textView->setController(this);
    // The monitor may have been switched before any text view existed, so its stored state is
    // applied here.
    if (m_monitor)
        textView->installEventFilter(this);
    connect(textView, &QTextEdit::textChanged, this, [this] {
        if (m_changingText == 0)
            textDidChange();
    });
}

AICustomTextEditorView::MyTextView *AICustomTextEditorController::textView() const
{
    return m_textView;
}

void AICustomTextEditorController::addMonitor()
{
    if (m_monitor)
        return;
    m_monitor = true;
    if (m_textView)
        m_textView->installEventFilter(this);
}

void AICustomTextEditorController::removeMonitor()
{
    if (!m_monitor)
        return;
    m_monitor = false;
    if (m_textView)
        m_textView->removeEventFilter(this);
}

void AICustomTextEditorController::replaceCharacters(int start, int length, const QString &string,
                                                     const std::function<void()> &callback)
{
    if (!m_textView)
        return;
    {
        const ChangingText changing(m_changingText);
        // characterCount() includes the final paragraph separator, so the last valid position is
        // one less. For "hello" it is 5: start 3 with length 10 replaces positions 3 to 5.
        const int end = m_textView->document()->characterCount() - 1;
        QTextCursor cursor(m_textView->document());
        cursor.setPosition(qBound(0, start, end));
        cursor.setPosition(qBound(0, start + length, end), QTextCursor::KeepAnchor);
        cursor.insertText(string);
    }
    updatePlaceholder();
    // The callback sees the new text in place, and runs before anything is published, so a caret
    // it moves is the one reported.
    if (callback)
        callback();
    Q_EMIT changeIndexSubject(caretIndex());
    Q_EMIT changeSubject(m_textView->toPlainText(), this);
}

void AICustomTextEditorController::setText(const QString &text)
{
    if (!m_textView)
        return;
    // Equal text is left alone, because replacing it would move the caret to the end and drop the
    // undo history.
    if (m_textView->toPlainText() != text) {
        const ChangingText changing(m_changingText);
        m_textView->replaceText(text);
    }
    updatePlaceholder();
    Q_EMIT changeSubject(m_textView->toPlainText(), this);
}

bool AICustomTextEditorController::mayMatch() const
{
    return m_textView && QGuiApplication::applicationState() == Qt::ApplicationActive &&
           m_textView->isActiveWindow() && QApplication::focusWidget() == m_textView &&
           !m_textView->hasMarkedText();
}

bool AICustomTextEditorController::matchKeyboardShortcut(const KeyShortcutMatcher::Key &key)
{
    if (!mayMatch())
        return false;
    const KeyShortcutMatcher::Match match =
        KeyShortcutMatcher::match(returnKeyboardShortcuts, newlineKeyboardShortcuts, key);
    switch (match.list) {
    case KeyShortcutMatcher::List::None:
        return false;
    case KeyShortcutMatcher::List::Return:
        Q_EMIT keyboardShortcutSubject(match.combo, this);
        return true;
    case KeyShortcutMatcher::List::Newline: {
        QTextCursor cursor = m_textView->textCursor();
        // This insertion counts as a user edit: textDidChange applies the limit and publishes. The
        // setText call below then finds the text equal, so it only updates the placeholder and
        // publishes again.
        cursor.insertText(QStringLiteral("\n"));
        m_textView->setTextCursor(cursor);
        m_textView->ensureCursorVisible();
        setText(m_textView->toPlainText());
        Q_EMIT newlineKeyboardShortcutSubject(match.combo, this);
        return true;
    }
    }
    return false;
}

bool AICustomTextEditorController::doCommand(EditorCommand command)
{
    const auto key = KeyShortcutMatcher::keyOf(command);
    const bool matched = key && matchKeyboardShortcut(*key);
    // While an input method composes, nothing matches and Return is not swallowed, so the key
    // stays with the text view.
    if (m_textView && m_textView->hasMarkedText())
        return matched;
    // Plain Return never breaks the line while it sends, even when it could not send just now.
    return matched || (command == EditorCommand::insertNewline &&
                       KeyShortcutMatcher::hasPlainReturn(returnKeyboardShortcuts));
}

void AICustomTextEditorController::textDidChange()
{
    if (!m_textView)
        return;
    if (maxCharacters) {
        const QString text = m_textView->toPlainText();
        // A text has no more characters than UTF-16 units: a count is needed only past the limit in units.
        if (text.size() > *maxCharacters && PerceivedCharacters::count(text) > *maxCharacters) {
            const ChangingText changing(m_changingText);
            QTextCursor cursor(m_textView->document());
            // The limit counts characters, the cursor UTF-16 units. With a limit of 2, a letter, a
            // two-unit emoji and a letter make 3 characters in 4 units; the kept part ends at
            // position 3 and the last letter goes. A negative limit is treated as 0.
            cursor.setPosition(int(PerceivedCharacters::left(text, qMax(0, *maxCharacters)).size()));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            Q_EMIT textCut();
        }
    }
    // Editing has begun: the placeholder stays hidden until editing ends, even over an empty text.
    hidePlaceholder();
    // Comes after the cut, so listeners get the shortened text.
    publish();
    // Each edit is published once more on the next turn of the event loop, after it has settled.
    QTimer::singleShot(0, this, [this] {
        // The text view may be destroyed before this turn comes.
        if (!m_textView)
            return;
        publish();
        if (!m_textView->toPlainText().isEmpty())
            hidePlaceholder();
    });
}

void AICustomTextEditorController::textDidEndEditing()
{
    updatePlaceholder();
}

bool AICustomTextEditorController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_textView ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    const auto key = KeyShortcutMatcher::keyOf(Qt::Key(keyEvent->key()), keyEvent->modifiers());
    if (!key)
        return false;
    // Qt sends ShortcutOverride ahead of the key press. Accepting it makes the key arrive as an
    // ordinary KeyPress, and only that second event performs the match, so a combination is not
    // published twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the window's shortcuts from taking a combination this editor will handle.
        const bool mine =
            mayMatch() &&
            KeyShortcutMatcher::match(returnKeyboardShortcuts, newlineKeyboardShortcuts, *key).list !=
                KeyShortcutMatcher::List::None;
        if (mine)
            event->accept();
        return mine;
    }
    // True stops the key here, so the text view's keyPressEvent does not offer it to doCommand
    // again.
    return matchKeyboardShortcut(*key);
}

void AICustomTextEditorController::updatePlaceholder()
{
    if (m_placeholder && m_textView)
        m_placeholder->setHidden(!m_textView->toPlainText().isEmpty());
}

void AICustomTextEditorController::hidePlaceholder()
{
    if (m_placeholder)
        m_placeholder->setHidden(true);
}

// Callers check m_textView first, as the text is read through it here without a test. The index
// goes out before the text.
void AICustomTextEditorController::publish()
{
    Q_EMIT changeIndexSubject(caretIndex());
    Q_EMIT changeSubject(m_textView->toPlainText(), this);
}

int AICustomTextEditorController::caretIndex() const
{
    return m_textView ? m_textView->textCursor().position() : 0;
}
