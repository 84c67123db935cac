#pragma once

#include <QString>

#include <functional>

class AIDataContact;

// What quoting a message in the transcript does to the chat input of its contact: the contact's
// attachment operations, installed at start-up. Unset operations do nothing.
struct ChatQuoteActions
{
    // Attaches an image the service already has (its address and id) as the quote.
    std::function<void(AIDataContact *contact, const QString &url, const QString &id)> quoteImage;
    // Makes `text` the quote of the next message.
    std::function<void(AIDataContact *contact, const QString &text)> quoteText;
    // Drops the attached image (its file, its upload and its stored fields) and saves.
    std::function<void(AIDataContact *contact)> clearRecentChatImage;

    static ChatQuoteActions &shared();
};
