#pragma once

#include <QString>

namespace AINetwork {

// The failure of one streamed answer: `domain` carries the service's text, `code` the service's code, the
// transport's code, or -200 when there is neither. A failure of the connection itself (`connection`) has
// the network's own description as `domain` (for the log) and QNetworkReply's code.
struct StreamError
{
    QString domain;
    int code = 0;
    bool connection = false;

    friend bool operator==(const StreamError &, const StreamError &) = default;
};

} // namespace AINetwork
