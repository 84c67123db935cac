/*
 * Passes a line edit's user edits and key commands on to its state object. The state handles an
 * edit at once, while realTimeInputBlock runs one event loop turn later and reads the text then,
 * so it gets what the state has already cut to the limit.
 */
#include "Widgets/TextInput/AITextField.h"

#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QKeyEvent>
#include <QTimer>

AITextField::AITextField(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (m_state)
            m_state->controlTextDidChange();
        QTimer::singleShot(0, this, [this] {
            if (realTimeInputBlock)
                realTimeInputBlock(text());
        });
    });
}

void AITextField::keyPressEvent(QKeyEvent *event)
{
    if (m_state) {
        const auto command = EditorCommands::fromKey(Qt::Key(event->key()), event->modifiers());
        if (command && m_state->doCommand(*command, m_composing)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void AITextField::inputMethodEvent(QInputMethodEvent *event)
{
    // An empty preedit string means the composition was committed or cancelled, so Return can be
    // consumed as a command again.
    m_composing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
}
