/*
 * Turns clicks on the toolbar's buttons into actions on the detector's current selection. Each
 * action reads the text anew through text(), so a selection that has gone by then leaves nothing
 * to do but the logging. Prompts and free questions go to the manager's askWithPrompt, while chat
 * and copy go through the environment's callbacks and then clear the selection. The picker reports
 * back through signals of the prompt data object, and the two popups, picker and close menu, are
 * kept from showing together.
 */
#include "Models/TextTools/SelectScreenTextBarToolViewModel.h"

#include "Core/Prompts/PromptIcons.h"
#include "Foundation/Log/GAEvent.h"
#include "Models/TextTools/SelectScreenTextBarManage.h"
#include "Models/TextTools/TextBarCloseMenu.h"
#include "Store/Entities/AIPrompt.h"

SelectScreenTextBarToolViewModel::SelectScreenTextBarToolViewModel(SelectScreenTextBarManage &manager,
                                                                   TextBarCloseMenu &closeMenu,
                                                                   Environment environment,
                                                                   SettingsStore *settings, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_closeMenu(closeMenu)
    , m_environment(std::move(environment))
    , m_promptData(new OrbelBarPromptData(settings, OrbelBarPromptData::toolbarStorageKey, true, false, this))
{
    // A pick in the picker carries only the prompt and no PinObj, so it has its own handler beside
    // runItem.
    connect(m_promptData, &OrbelBarPromptData::selectComplete, this,
            &SelectScreenTextBarToolViewModel::runPickedPrompt);
    connect(m_promptData, &OrbelBarPromptData::clickSetting, this,
            &SelectScreenTextBarToolViewModel::clearSelection);
}

// The two fixed items carry a null prompt and must stay exactly two: showsNames counts items, so
// no pins give 2 and names show, while one pin gives 3 and they don't.
QList<SelectScreenTextBarToolViewModel::PinObj>
SelectScreenTextBarToolViewModel::pinItems(const QList<AIPrompt *> &pinned)
{
    QList<PinObj> items{{QStringLiteral("Ask"), askId, QStringLiteral("mac-search-search"), nullptr},
                        {QStringLiteral("Copy"), copyId, QStringLiteral("mac-search-copy"), nullptr}};
    for (AIPrompt *prompt : pinned)
        items.append(
            {prompt->localizedName(), prompt->uniqueId(), PromptIcons::toolIconName(*prompt), prompt});
    return items;
}

std::optional<QString> SelectScreenTextBarToolViewModel::text() const
{
    return m_manager.selectedTextObj().selectedText.value();
}

void SelectScreenTextBarToolViewModel::openChat(const QObject *window)
{
    if (const std::optional<QString> selected = text()) {
        // The selection is cleared after the hand-over, and also when no chat callback is set.
        if (m_environment.showChatWindow)
            m_environment.showChatWindow(*selected, window);
        clearSelection();
    }
    Analytics::log(GAEvent::quick_text_tools_click_orbel);
}

void SelectScreenTextBarToolViewModel::runItem(const PinObj &item)
{
    if (const std::optional<QString> selected = text()) {
        // The prompt is tested before the ids, so a pinned prompt runs as a prompt whatever its
        // id. If it was deleted meanwhile, the QPointer reads null and its own id normally matches
        // neither fixed item, which leaves only the log entry.
        if (item.prompt) {
            m_manager.askWithPrompt(item.prompt, *selected);
        } else if (item.id == copyId) {
            if (m_environment.copy)
                m_environment.copy(*selected);
            clearSelection();
        } else if (item.id == askId) {
            // A null prompt asks a free question about the text.
            m_manager.askWithPrompt(nullptr, *selected);
        }
    }
    Analytics::log(GAEvent::quick_text_tools_use_shortcut_prompt,
                   QVariantMap{{QStringLiteral("name"), item.name}});
}

void SelectScreenTextBarToolViewModel::toggleMore()
{
    // The close menu goes first, so that the picker never opens beside it; toggleCloseMenu does
    // the reverse.
    if (m_closeMenu.isShowing())
        m_closeMenu.hide();
    m_manager.showPromptView.send(!m_manager.showPromptView.value());
    Analytics::log(GAEvent::quick_text_tools_click_more);
}

void SelectScreenTextBarToolViewModel::toggleCloseMenu()
{
    m_manager.showPromptView.send(false);
    if (m_closeMenu.isShowing())
        m_closeMenu.hide();
    else
        m_closeMenu.show();
    Analytics::log(GAEvent::quick_text_tools_click_close_menu);
}

void SelectScreenTextBarToolViewModel::runPickedPrompt(AIPrompt *prompt)
{
    // Without a prompt there is no name to log, so this leaves before the event too.
    if (!prompt)
        return;
    if (const std::optional<QString> selected = text())
        m_manager.askWithPrompt(prompt, *selected);
    Analytics::log(GAEvent::quick_text_tools_use_shortcut_prompt,
                   QVariantMap{{QStringLiteral("name"), prompt->name()}});
}

void SelectScreenTextBarToolViewModel::clearSelection()
{
    m_manager.selectedTextObj().clearSelection();
}
