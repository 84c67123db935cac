#pragma once

#include <QObject>

class AIDataContact;

// What the chats list and its rows need of the main window's per-tab list commands: choose a partner on a
// tab, read the chosen one, clear a tab, hear every change. The main window's dispatcher provides it.
class ChatListSelection : public QObject
{
    Q_OBJECT
public:
    // The main window's tabs, with their raw values.
    enum class Tab { chat = 0, contact = 1 };

    using QObject::QObject;

    // The tab's command becomes `select` of the contact.
    virtual void select(AIDataContact *contact, Tab tab) = 0;
    // The contact of the tab's `select` or `edit` command; nullptr for any other command.
    virtual AIDataContact *selectedContact(Tab tab) const = 0;
    // The tab's command becomes `none`.
    virtual void selectNone(Tab tab) = 0;

Q_SIGNALS:
    // A tab's command changed.
    void commandChanged();
};
