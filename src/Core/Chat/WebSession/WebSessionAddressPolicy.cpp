/*
 * Accepts https on any host and http on listed hosts only, ignoring case; an address carrying a
 * user name is refused.
 */
#include "Core/Chat/WebSession/WebSessionAddressPolicy.h"

bool WebSessionAddressPolicy::allows(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && plainHttpHosts.contains(url.host(), Qt::CaseInsensitive);
}
