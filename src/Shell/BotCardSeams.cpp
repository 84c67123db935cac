/*
 * Gives the chat top bar and the chats list a factory each for the bot's profile card. Both
 * factories go through makeSheetCard and differ only in whose editor slot decides whether the card
 * can be edited.
 */
#include "Shell/BotCardSeams.h"

#include "Views/Bots/KSProfilePopverView.h"
#include "Views/Chat/Header/KSChatViewTopView.h"
#include "Views/Home/PeopleListCell.h"

namespace {
// A closable card for a sheet: its close, "Chat Now" and edit take the sheet away (`close`); its edit then
// opens the host's editor (`edit`) when the host has one.
QWidget *makeSheetCard(AIDataChatPeople *bot, AIUser *user, TabIndex tab, bool canEdit,
                       std::function<void()> edit, std::function<void()> close, QWidget *parent)
{
    KSProfilePopverViewModel::Host host;
    host.showInTab = tab;
    host.closable = true;
    // `edit` is called without a check, so a host with an editor must pass a callable one.
    if (canEdit)
        host.editProfile = [edit = std::move(edit)](AIDataChatPeople *) { edit(); };
    auto *card = new KSProfilePopverView(bot, user, std::move(host), {}, parent);
    // Only a change to hidden closes the sheet. The card is the connection's context, so the
    // handler goes away with it.
    QObject::connect(card, &KSProfilePopverView::showViewChanged, card, [close = std::move(close)](bool show) {
        if (!show && close)
            close();
    });
    return card;
}
} // namespace

void BotCardSeams::install()
{
    KSChatViewTopView::sheets().profile = [](AIDataChatPeople *bot, AIUser *user, std::function<void()> edit,
                                             std::function<void()> close, QWidget *parent) {
        // The editor slot is read each time a card is made, so an editor registered after
        // install() still counts.
        return makeSheetCard(bot, user, TabIndex::chat, bool(KSChatViewTopView::sheets().editor),
                             std::move(edit), std::move(close), parent);
    };
    PeopleListCell::sheets().profile = [](AIDataChatPeople *bot, AIUser *user, std::function<void()> edit,
                                          std::function<void()> close, QWidget *parent) {
        return makeSheetCard(bot, user, TabIndex::chat, bool(PeopleListCell::sheets().editor),
                             std::move(edit), std::move(close), parent);
    };
}
