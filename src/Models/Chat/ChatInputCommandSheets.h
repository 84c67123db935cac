#pragma once

#include "Store/Entities/AIPrompt.h"

#include <QObject>
#include <QPointer>

// Which prompt sheets a chat input shows over its window: the quick-command manager, the form for a new
// prompt, or the form for one prompt (the edit item). At most one form at a time. No control of the input
// raises these yet: whoever offers prompt management (the prompt picker's settings button, a menu) sets
// them. Main thread.
class ChatInputCommandSheets : public QObject
{
    Q_OBJECT
public:
    explicit ChatInputCommandSheets(QObject *parent = nullptr);

    bool showCommandManagerView() const { return m_showManager; }
    void setShowCommandManagerView(bool show);
    bool showAddCommand() const { return m_showAdd; }
    void setShowAddCommand(bool show);
    AIPrompt *editCommand() const { return m_edit; }
    void setEditCommand(AIPrompt *prompt);

    // The manager's callback: the manager closes first, then the form opens (for `prompt`, or a new one).
    void openForm(AIPrompt *prompt);

Q_SIGNALS:
    void changed();

private:
    bool m_showManager = false;
    bool m_showAdd = false;
    QPointer<AIPrompt> m_edit;
};
