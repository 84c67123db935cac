#pragma once

#include "Foundation/Text/EditorCommand.h"
#include "Foundation/Text/KeyShortcutMatcher.h"

#include <QFont>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class AITextField;

// The model of one single-line input (AICustomTextField), kept by the owner for as long as it likes: the
// field's settings, written before the field is shown, and what the field reports. Colours are names of
// the named colour table; an empty name takes the palette's.
class AICustomTextFieldStateData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int inputCount READ inputCount NOTIFY inputCountChanged)
public:
    explicit AICustomTextFieldStateData(QObject *parent = nullptr);

    // The view's text binding, handed over at each refresh.
    std::function<void(const QString &)> inputText;
    // The field is disabled exactly when this is true.
    std::optional<bool> isDisable;
    // User-perceived characters; none means no limit.
    std::optional<int> maxCharacters;
    QFont font;
    QString textColor;
    QString placeholderString;
    QString placeholderColor;
    // Only plain Return in it has an effect: it is reported on returnKeySubject and breaks nothing.
    KeyShortcutMatcher::Shortcuts returnKeyboardShortcuts;

    // The text as the field last saw it.
    QString currentInput;
    int inputCount() const { return m_inputCount; }
    void setInputCount(int count);
    QPointer<AITextField> textField;

    // Empties the field, its stored input and count and the text binding, and sends one "".
    void clear();

    // The field's calls.
    void controlTextDidChange();
    // An editing command of the field: whether it is consumed.
    bool doCommand(EditorCommand command, bool composing);

Q_SIGNALS:
    // The text after each change (already cut to the limit), the bound text when it changes the field from
    // outside, and "" when the field is cleared.
    void realTimeInputSubject(const QString &text);
    // Return was pressed (anybody holding the state may send it to act as that Return).
    void returnKeySubject(AICustomTextFieldStateData *state);
    // Every editing command of the field, before any other handling.
    void commandSelectorSubject(EditorCommand command);
    void inputCountChanged(int count);

private:
    int m_inputCount = 0;
};
