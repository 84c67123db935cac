#pragma once

#include "Service/SystemRobots.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

// The Discover grid's entries. A card's avatar is read when the card is first drawn (a link loads in the
// background and redraws the card), so a long directory costs nothing for the cards out of view.
class CandidateItems : public QAbstractListModel
{
    Q_OBJECT
public:
    using Robot = AINetwork::SystemRobots::Robot;
    enum Role { TitleRole = Qt::UserRole + 1, SignatureRole, AvatarRole };

    explicit CandidateItems(QObject *parent = nullptr);

    void setRobots(const QList<Robot> &robots);
    const QList<Robot> &robots() const { return m_robots; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPixmap avatar(const Robot &robot) const;
    void avatarArrived(qint64 botId, const QPixmap &image);

    QList<Robot> m_robots;
    // By bot id; a link's entry is the placeholder until its image arrives.
    mutable QHash<qint64, QPixmap> m_avatars;
};
