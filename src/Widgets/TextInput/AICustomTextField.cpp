/*
 * Wraps a single-line entry and ties it to a state object held outside the widget. Refresh copies
 * style and text from the widget and state into the entry and installs the callbacks that carry
 * input back. Without a state, setText still updates the bound text, but the entry is left as it
 * is.
 */
#include "Widgets/TextInput/AICustomTextField.h"

#include "Foundation/Text/PerceivedCharacters.h"
#include "Widgets/TextInput/AITextField.h"
#include "Widgets/Style/NamedColor.h"

#include <QVBoxLayout>

AICustomTextField::AICustomTextField(StateData *stateData, QWidget *parent)
    : QWidget(parent)
    , m_stateData(stateData)
{
    m_field = new AITextField(this);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    NamedColor::setRole(m_field, QPalette::Base, QStringLiteral("clear"));
    // In a window whose views have style sheets an entry is drawn by the sheets' style, which fills it
    // white whatever its palette says: only a rule of its own keeps it see-through.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field);
    if (stateData)
        stateData->textField = m_field;
    refresh();
}

void AICustomTextField::setText(const QString &text)
{
    writeBinding(text);
    refresh();
}

// Serves both the owner's writes and the input callback. The equality test ends the loop when a
// textChanged listener writes the same text back.
void AICustomTextField::writeBinding(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged(m_text);
}

void AICustomTextField::refresh()
{
    StateData *state = m_stateData;
    if (!state)
        return;
    state->textField = m_field;
    m_field->setStateData(state);
    m_field->setEnabled(!state->isDisable.value_or(false));
    m_field->setFont(state->font);
    NamedColor::setRole(m_field, QPalette::Text, state->textColor);
    NamedColor::setRole(m_field, QPalette::PlaceholderText, state->placeholderColor);
    m_field->setPlaceholderText(state->placeholderString);
    // The state can outlive this widget, so the callback holds a guarded pointer and does nothing
    // once the widget is gone.
    state->inputText = [self = QPointer<AICustomTextField>(this)](const QString &text) {
        if (self)
            self->writeBinding(text);
    };
    state->setInputCount(int(PerceivedCharacters::count(m_text)));
    // The entry is rewritten only when the state's current input differs from the bound text, so a
    // refresh for style alone does not reset it.
    if (state->currentInput != m_text) {
        m_field->setText(m_text);
        state->currentInput = m_text;
        Q_EMIT state->realTimeInputSubject(m_text);
    }
    // Here the guard is on the state, which may be destroyed before the field.
    m_field->realTimeInputBlock = [state = QPointer<StateData>(state)](const QString &text) {
        if (state)
            Q_EMIT state->realTimeInputSubject(text);
    };
}
