#pragma once

#include "App/TabIndex.h"
#include "Store/Entities/AIDataContact.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class ManagedObjectContext;
struct ChangeSet;

// The one shared record of what each tab of the main window shows on its right: per tab a command (the
// chat or profile of a contact, a contact being edited, a new bot, discovery, or nothing), and three small
// app-wide values. Every write signals its change, also when the value stays the same, so whoever holds the
// dispatcher redraws. Main thread only.
class ListViewSelectDispatch : public QObject
{
    Q_OBJECT
public:
    class DispatchCommand
    {
    public:
        enum class Case { edit, select, none, create, discover };

        DispatchCommand() = default;
        static DispatchCommand edit(AIDataContact *contact) { return {Case::edit, contact}; }
        static DispatchCommand select(AIDataContact *contact) { return {Case::select, contact}; }
        static DispatchCommand none() { return {}; }
        static DispatchCommand create() { return {Case::create, nullptr}; }
        static DispatchCommand discover() { return {Case::discover, nullptr}; }

        Case kind() const { return m_case; }
        // The contact of `edit` and `select`; null for the other cases.
        AIDataContact *contact() const { return m_contact; }

        // Equal cases and, for `edit` and `select`, the same contact object.
        bool operator==(const DispatchCommand &other) const
        {
            return m_case == other.m_case && m_contact == other.m_contact;
        }

    private:
        DispatchCommand(Case kind, AIDataContact *contact);

        Case m_case = Case::none;
        QPointer<AIDataContact> m_contact;
    };

    static ListViewSelectDispatch &shared();
    explicit ListViewSelectDispatch(const DispatchCommand &initial = DispatchCommand::none(),
                                    QObject *parent = nullptr);

    // Both tabs' commands.
    const QMap<TabIndex, DispatchCommand> &command() const { return m_command; }
    // Replaces one tab's entry (one change signal).
    void setCommand(TabIndex tab, const DispatchCommand &command);
    // Both tabs back to `none`: sign-out, and a new signed-in user record.
    void resetCommands();

    // Chooses `contact` on `tab`. The first bot chosen on the chats tab names the last chat model.
    void select(AIDataContact *contact, TabIndex tab);
    // The contact of the tab's `edit` or `select`, else none.
    AIDataContact *selectedContact(TabIndex tab) const;
    // The contact of the tab's `edit` only.
    AIDataContact *editingContact(TabIndex tab) const;
    // The tab's command; `none` when the tab has no entry.
    DispatchCommand commandForTab(TabIndex tab) const;

    const QString &lastChatModel() const { return m_lastChatModel; }
    void setLastChatModel(const QString &model);
    int currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(int theme);
    std::optional<bool> supportWebapi() const { return m_supportWebapi; }
    void setSupportWebapi(std::optional<bool> support);

    // Commands that hold a contact which a save of `context` (or a save merged into it) deletes go back
    // to `none`, so no pane keeps showing a deleted contact.
    void followDeletions(ManagedObjectContext *context);

Q_SIGNALS:
    void commandChanged();
    void lastChatModelChanged();
    void currentThemeChanged();
    void supportWebapiChanged();

private:
    void dropDeleted(const ChangeSet &changes);

    QMap<TabIndex, DispatchCommand> m_command;
    QString m_lastChatModel;
    int m_currentTheme = 0;
    std::optional<bool> m_supportWebapi = false;
};
