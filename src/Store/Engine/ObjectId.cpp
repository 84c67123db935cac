/*
 * Builds a record's URI; entity "AIUser" with key 7 gives the path "/AIUser/7".
 */
#include "Store/Engine/ObjectId.h"

QUrl ObjectId::uriRepresentation(const QString &storeId) const
{
    QUrl url;
    url.setScheme(uriScheme());
    url.setHost(storeId);
    url.setPath(QLatin1Char('/') + m_entity + QLatin1Char('/') + QString::number(m_primaryKey));
    return url;
}
