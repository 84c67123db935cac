#pragma once

#include "Models/Invite/InvitationInfo.h"

#include <QList>

#include <functional>
#include <QWidget>

class InviteListModel;
class PullToRefresh;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The invitation records window: loading, no records, an error with "Refresh", or the rewards card and the
// invitations (a line saying there are none yet when the list is empty), of which a pull at the top loads the
// next page. 518 by 488 points. A back button, when the window has somewhere to go back to, in every state.
class KSInviteListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *identifier = "KSInviteListView";

    // `back` empty: no back button.
    explicit KSInviteListView(InviteListModel &model, std::function<void()> back = {},
                              QWidget *parent = nullptr);

    // Brings the open window forward, else opens one; its back button closes it and runs `back`.
    static void showInviteListWindow(std::function<void()> back = {});

    QWidget *currentContent() const;
    PullToRefresh *list() const { return m_list; }
    QPushButton *refreshButton() const { return m_refresh; }
    // Null without a way back.
    QPushButton *backButton() const { return m_back; }
    // The line that shows in place of an empty list.
    QLabel *emptyListText() const { return m_emptyText; }
    // The rows' status buttons, in order.
    QList<QPushButton *> statusButtons() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void showPage(QWidget *page);
    QWidget *makeRow(int index);

    InviteListModel &m_model;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_nodata;
    QWidget *m_error;
    QWidget *m_success;
    QPushButton *m_refresh;
    QLabel *m_gpt4Count;
    QLabel *m_gpt35Count;
    PullToRefresh *m_list;
    QVBoxLayout *m_rows;
    QLabel *m_emptyText;
    QPushButton *m_back = nullptr;
    QList<InvitationInfo> m_shown;
};
