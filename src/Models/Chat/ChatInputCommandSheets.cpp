/*
 * Keeps the state of three sheets and emits changed() only when a setter really alters something.
 * Raising one form drops the other before the signal goes out, so a listener never sees both.
 */
#include "Models/Chat/ChatInputCommandSheets.h"

#include "Store/Entities/AIPrompt.h"

ChatInputCommandSheets::ChatInputCommandSheets(QObject *parent)
    : QObject(parent)
{}

void ChatInputCommandSheets::setShowCommandManagerView(bool show)
{
    if (m_showManager == show)
        return;
    m_showManager = show;
    Q_EMIT changed();
}

void ChatInputCommandSheets::setShowAddCommand(bool show)
{
    if (m_showAdd == show)
        return;
    m_showAdd = show;
    if (show)
        m_edit = nullptr;
    Q_EMIT changed();
}

void ChatInputCommandSheets::setEditCommand(AIPrompt *prompt)
{
    if (m_edit == prompt)
        return;
    m_edit = prompt;
    if (prompt)
        m_showAdd = false;
    Q_EMIT changed();
}

void ChatInputCommandSheets::openForm(AIPrompt *prompt)
{
    // When the manager was open, listeners hear two changes: closed first, then the form.
    setShowCommandManagerView(false);
    if (prompt)
        setEditCommand(prompt);
    else
        setShowAddCommand(true);
}
