#pragma once

#include "Models/Invite/InvitationInfo.h"

#include <QList>
#include <QObject>

#include <optional>

namespace AINetwork {
class ServiceRequest;
}

// The invitation records window: the user's invitations, page by page, and the rewards they earned. The
// replies are read as loose JSON; the status and the client's verdict are not looked at. Main thread.
class InviteListModel : public QObject
{
    Q_OBJECT
public:
    enum class Type { loading, nodata, success, error };
    static constexpr int pageSize = 50;

    explicit InviteListModel(QObject *parent = nullptr);
    ~InviteListModel() override;

    Type type() const { return m_type; }
    const QList<InvitationInfo> &infos() const { return m_infos; }
    qint64 reward35Count() const { return m_reward35; }
    qint64 rewardGpt4Count() const { return m_rewardGpt4; }
    bool noMore() const { return m_noMore; }
    int page() const { return m_page; }
    // A page request is under way.
    bool busy() const { return bool(m_request); }

    // Shown (again) or "Refresh": page 1, the rows replaced.
    void loadFirstPage();
    // A completed pull: the next page unless there is no more or a page is still on its way.
    void loadMoreIfNeeded();

    void applyFirstPageReply(const std::optional<QByteArray> &body);
    void applyNextPageReply(const std::optional<QByteArray> &body);

Q_SIGNALS:
    void changed();

private:
    void request(int page, bool first);

    Type m_type = Type::loading;
    QList<InvitationInfo> m_infos;
    qint64 m_reward35 = 0;
    qint64 m_rewardGpt4 = 0;
    bool m_noMore = false;
    int m_page = 1;
    std::shared_ptr<AINetwork::ServiceRequest> m_request;
};
