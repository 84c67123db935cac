/*
 * Feeds the bot grid from a flat list of robots and keeps a cache of their avatars. data() answers
 * the text roles straight from the list, while the avatar role goes through avatar(), which fills
 * the cache on first use and, for a link, starts a load that ends in avatarArrived() and a redraw.
 */
#include "Views/Bots/CandidateItems.h"

#include "Core/Bots/ServiceRobotRecord.h"
#include "Models/Bots/AIRobotCandidateViewModel.h"
#include "Store/Entities/AvatarImageLoader.h"
#include "Views/Common/AvatarView.h"

CandidateItems::CandidateItems(QObject *parent)
    : QAbstractListModel(parent)
{}

void CandidateItems::setRobots(const QList<Robot> &robots)
{
    // The avatar cache is keyed by bot id and not by row, so it survives the reset, and a bot
    // already seen is drawn without another load.
    beginResetModel();
    m_robots = robots;
    endResetModel();
}

int CandidateItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_robots.size());
}

QVariant CandidateItems::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_robots.size())
        return {};
    const Robot &robot = m_robots.at(index.row());
    switch (role) {
    case TitleRole:
    case Qt::AccessibleTextRole:
        return AIRobotCandidateViewModel::cardTitle(robot);
    case SignatureRole:
        return robot.signature;
    case AvatarRole:
        return avatar(robot);
    default:
        return {};
    }
}

QPixmap CandidateItems::avatar(const Robot &robot) const
{
    const auto known = m_avatars.constFind(robot.botId);
    if (known != m_avatars.cend())
        return *known;
    const QPixmap placeholder = AvatarView::resourceImage(QStringLiteral("avatar_template"));
    // Only a whole http or https address with a host is a link; anything else names one of our images.
    const AvatarObj avatar = ServiceRobotRecord::avatarFor(robot.avatar);
    if (avatar.kind() == AvatarObj::Kind::url) {
        // Stored before the load starts: later draws find this entry and return early, so
        // repainting does not ask for the same link again. It also stays when the bytes are empty
        // or no image.
        m_avatars.insert(robot.botId, placeholder);
        // data() is const; the cache and the redraw belong to the model all the same.
        auto *items = const_cast<CandidateItems *>(this);
        AvatarImageLoader::shared().loadRemote(avatar.address(), items,
                                               [items, id = robot.botId](const QByteArray &bytes) {
                                                   QPixmap image;
                                                   if (!bytes.isEmpty() && image.loadFromData(bytes))
                                                       items->avatarArrived(id, image);
                                               });
        return placeholder;
    }
    const QPixmap image = AvatarView::resourceImage(avatar.payload());
    const QPixmap shown = image.isNull() ? placeholder : image;
    m_avatars.insert(robot.botId, shown);
    return shown;
}

void CandidateItems::avatarArrived(qint64 botId, const QPixmap &image)
{
    m_avatars.insert(botId, image);
    // The list may have been replaced while the image loaded, so the rows are searched by id; if
    // none matches, only the cache changes.
    for (int row = 0; row < m_robots.size(); ++row) {
        if (m_robots.at(row).botId == botId)
            Q_EMIT dataChanged(index(row), index(row), {AvatarRole});
    }
}
