#pragma once

#include <QStringList>
#include <QUrl>

// Which addresses the web-session route may fetch or show: https only in the program. Tests name the
// loopback hosts on which plain http is accepted as well; this is a constructor argument, never a setting.
struct WebSessionAddressPolicy
{
    QStringList plainHttpHosts;

    // https with a host, or http to one of `plainHttpHosts`.
    bool allows(const QUrl &url) const;
};
