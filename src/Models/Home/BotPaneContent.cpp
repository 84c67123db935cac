/*
 * Turns the contact tab's current command into a small value that can be compared, and writes the
 * edit command back to the dispatch, where a later of() reads it.
 */
#include "Models/Home/BotPaneContent.h"

#include "Models/Home/ListViewSelectDispatch.h"
#include "Store/Entities/AIDataChatPeople.h"

BotPaneContent BotPaneContent::of(const ListViewSelectDispatch &dispatch)
{
    using Case = ListViewSelectDispatch::DispatchCommand::Case;
    const ListViewSelectDispatch::DispatchCommand command = dispatch.commandForTab(TabIndex::contact);
    // Null for a missing contact or a group chat; select and edit then give the default
    // placeholder.
    auto *bot = dynamic_cast<AIDataChatPeople *>(command.contact());
    switch (command.kind()) {
    case Case::select:
        return bot ? BotPaneContent{Kind::profile, bot} : BotPaneContent{};
    case Case::edit:
        return bot ? BotPaneContent{Kind::editor, bot} : BotPaneContent{};
    case Case::create:
        return {Kind::create, nullptr};
    case Case::discover:
        return {Kind::discover, nullptr};
    case Case::none:
        break;
    }
    return {};
}

void BotPaneContent::editBot(ListViewSelectDispatch &dispatch, AIDataChatPeople *bot)
{
    dispatch.setCommand(TabIndex::contact, ListViewSelectDispatch::DispatchCommand::edit(bot));
}

bool BotPaneContent::operator==(const BotPaneContent &other) const
{
    // Compares which bot it is, not its data: renaming a bot leaves two contents equal.
    return kind == other.kind && bot == other.bot;
}
