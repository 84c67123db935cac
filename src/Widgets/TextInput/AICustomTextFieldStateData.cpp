/*
 * Keeps the stored input, its count and the owner's binding in step with the attached field, and
 * decides which editing commands are consumed. An edit is first cut to the limit; the resulting
 * text then goes to the binding, to currentInput and to the count, in that order.
 */
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include "Foundation/Text/PerceivedCharacters.h"
#include "Widgets/TextInput/AITextField.h"

#include <QApplication>

AICustomTextFieldStateData::AICustomTextFieldStateData(QObject *parent)
    : QObject(parent)
    , font(QApplication::font())
{
    font.setPixelSize(14);
}

void AICustomTextFieldStateData::setInputCount(int count)
{
    if (count == m_inputCount)
        return;
    m_inputCount = count;
    Q_EMIT inputCountChanged(count);
}

void AICustomTextFieldStateData::clear()
{
    // Setting the field's text is no edit, so this does not come back through controlTextDidChange.
    currentInput.clear();
    setInputCount(0);
    if (textField)
        textField->setText(QString());
    if (inputText)
        inputText(QString());
    Q_EMIT realTimeInputSubject(QString());
}

void AICustomTextFieldStateData::controlTextDidChange()
{
    if (!textField)
        return;
    // With a limit of 5 and 7 characters in the field, the first 5 stay; a negative limit is
    // treated as 0. setText() emits no textEdited, so the cut does not re-enter this method.
    if (maxCharacters && PerceivedCharacters::count(textField->text()) > *maxCharacters) {
        textField->setText(PerceivedCharacters::left(textField->text(), qMax(0, *maxCharacters)));
        Q_EMIT realTimeInputSubject(textField->text());
    }
    const QString text = textField->text();
    if (inputText)
        inputText(text);
    currentInput = text;
    setInputCount(int(PerceivedCharacters::count(text)));
}

bool AICustomTextFieldStateData::doCommand(EditorCommand command, bool composing)
{
    Q_EMIT commandSelectorSubject(command);
    // During composition Return belongs to the input method, so the command is announced but left
    // unconsumed.
    if (composing)
        return false;
    if (command == EditorCommand::insertNewline &&
        KeyShortcutMatcher::hasPlainReturn(returnKeyboardShortcuts)) {
        Q_EMIT returnKeySubject(this);
        return true;
    }
    return false;
}
