/*
 * Keeps two sheets in step with a shared state object. Each change of the state runs follow, which
 * compares what the state wants with the sheets that exist and opens or closes the difference. In
 * the other direction, a sheet that asks to close or is destroyed lowers its flags in the state.
 * The constructor does not run follow, so a flag raised earlier takes effect at the next change.
 */
#include "Views/Chat/Input/InputCommandSheets.h"

#include "Models/Chat/ChatInputCommandSheets.h"
#include "Store/Entities/AIDataContact.h"
#include "Store/Entities/AIUser.h"
#include "Views/Prompts/KSComandManagerView.h"
#include "Views/Prompts/KSCommandAddAndEditView.h"
#include "Widgets/Windows/WindowSheet.h"

#include <QBoxLayout>
#include <QDialog>

InputCommandSheets::InputCommandSheets(ChatInputCommandSheets &state, QWidget *host, AIUser *user,
                                       AIDataContact *contact, QuickCommandModel &model, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_user(user)
    , m_contact(contact)
    , m_model(model)
    , m_state(&state)
{
    connect(m_state, &ChatInputCommandSheets::changed, this, &InputCommandSheets::follow);
}

QDialog *InputCommandSheets::sheet(QWidget *content, const QString &name)
{
    // The window is looked up at each call, so a sheet opens over whichever window holds the host
    // at that time.
    auto *dialog = new WindowSheet(m_host->window());
    dialog->setObjectName(name);
    dialog->setContent(content);
    return dialog;
}

void InputCommandSheets::follow()
{
    // The test for an existing sheet makes repeated change signals harmless. Without a user, or
    // after the user is deleted, no manager opens although the flag is up.
    if (m_state->showCommandManagerView() && !m_manager && m_user) {
        auto *view = new KSComandManagerView(m_user, m_model);
        m_manager = sheet(view, QStringLiteral("commandManagerSheet"));
        connect(view, &KSComandManagerView::closeRequested, m_state,
                [this] { m_state->setShowCommandManagerView(false); });
        connect(view, &KSComandManagerView::formRequested, m_state, &ChatInputCommandSheets::openForm);
        // Covers closings that send no closeRequested. The guarded pointer is already null when
        // destroyed is emitted, so a later request can open a fresh sheet.
        connect(m_manager, &QObject::destroyed, m_state,
                [this] { m_state->setShowCommandManagerView(false); });
        m_manager->show();
    } else if (!m_state->showCommandManagerView() && m_manager) {
        m_manager->close();
    }

    // One form serves both adding and editing. With no add flag but a command to edit, it opens on
    // that command; a different command set while it is open does not rebuild it.
    const bool wantsForm = m_state->showAddCommand() || m_state->editCommand();
    if (wantsForm && !m_form) {
        auto *view = new KSCommandAddAndEditView(m_state->editCommand(), m_contact, m_model);
        m_form = sheet(view, QStringLiteral("commandFormSheet"));
        // Both values are reset because either one alone keeps the form wanted.
        auto lower = [this] {
            m_state->setShowAddCommand(false);
            m_state->setEditCommand(nullptr);
        };
        connect(view, &KSCommandAddAndEditView::closeRequested, m_state, lower);
        connect(m_form, &QObject::destroyed, m_state, lower);
        m_form->show();
    } else if (!wantsForm && m_form) {
        m_form->close();
    }
}
