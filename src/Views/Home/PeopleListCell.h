#pragma once

#include "Store/Entities/AIDataContact.h"
#include "Models/Home/ChatListEnvironment.h"
#include "Widgets/Modifiers/ModalViewContainer.h"

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class AIDataChatPeople;
class AIUser;
class AvatarView;
class ElidedLabel;
class QMenu;

// One chat partner in a list, on the chats tab or the bots tab: avatar, name and a second line. A click
// (or Space, Return) opens the partner's chat; its context menu pins or unpins the chat and removes it or
// deletes the bot, after a confirmation laid over the host.
class PeopleListCell : public QAbstractButton
{
    Q_OBJECT
public:
    using Tab = TabIndex;

    // A bot's profile card and editor, shown as sheets over the row's window; registered at start-up (the
    // same makers as the chat top bar's). Without a profile maker "View bot info" is not offered; without an
    // editor the card shows no edit button. `close` ends the sheet; the profile's `edit` opens the editor.
    struct Sheets
    {
        std::function<QWidget *(AIDataChatPeople *bot, AIUser *user, std::function<void()> edit,
                                std::function<void()> close, QWidget *parent)>
            profile;
        std::function<QWidget *(AIDataChatPeople *bot, AIUser *user, std::function<void()> close,
                                QWidget *parent)>
            editor;
    };
    static Sheets &sheets();

    static constexpr int rowHeight = 64;
    static constexpr int avatarSize = 36;

    PeopleListCell(AIDataContact *contact, const ChatListEnvironment &environment, Tab selectedIndex,
                   QWidget *parent = nullptr);

    AIDataContact *contact() const { return m_contact; }
    Tab selectedIndex() const { return m_selectedIndex; }
    bool isFocus() const { return m_isFocus; }
    QString hoverId() const { return m_hoverId; }
    QString nameText() const;
    // The second line as shown; none when hidden.
    std::optional<QString> subtitleText() const;

    // Confirmations are laid over this widget (the row's window when none is set).
    void setOverlayHost(QWidget *host) { m_overlayHost = host; }
    // A new context menu for the partner as it is now (empty when there is nothing to offer).
    QMenu *contextMenu();
    bool showDelete() const;
    void setShowDelete(bool show);
    // The bot's profile sheet ("View bot info") and the editor it hands over to.
    bool showProfile() const { return bool(m_profileSheet); }
    void setShowProfile(bool show);
    bool showEditRobot() const { return bool(m_editorSheet); }
    void setShowEditRobot(bool show);
    QDialog *profileSheet() const { return m_profileSheet; }
    QDialog *editorSheet() const { return m_editorSheet; }
    // The delete confirmation while it is shown.
    ModalViewContainer *deleteConfirmation() const { return m_confirmation; }

    void selectRow();
    void updateFocus();
    // Reads the partner again (name, second line, avatar).
    void refresh();

Q_SIGNALS:
    // The row changed its partner in a way the list's order or sections may follow (pin, removal).
    void contactEdited();
    void showDeleteChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<AIDataContact> m_contact;
    ChatListEnvironment m_environment;
    Tab m_selectedIndex;
    bool m_isFocus = false;
    QString m_hoverId;
    QString m_avatarText;
    AvatarView *m_avatar;
    ElidedLabel *m_name;
    ElidedLabel *m_subtitle;
    QPointer<QWidget> m_overlayHost;
    QPointer<ModalViewContainer> m_confirmation;
    QPointer<QDialog> m_profileSheet;
    QPointer<QDialog> m_editorSheet;
};
