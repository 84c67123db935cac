#pragma once

#include "Models/Invite/InvitationInfo.h"

#include <QList>
#include <QWidget>

class InviteListModel;
class PullToRefresh;
class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

// The invitation records window: loading, no records, an error with "Refresh", or the rewards card and the
// invitations, of which a pull at the top loads the next page. 518 by 488 points.
class KSInviteListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *identifier = "KSInviteListView";

    explicit KSInviteListView(InviteListModel &model, QWidget *parent = nullptr);

    // Brings the open window forward, else opens one.
    static void showInviteListWindow();

    QWidget *currentContent() const;
    PullToRefresh *list() const { return m_list; }
    QPushButton *refreshButton() const { return m_refresh; }
    // The rows' status buttons, in order.
    QList<QPushButton *> statusButtons() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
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
    QList<InvitationInfo> m_shown;
};
