#pragma once

#include <QString>

namespace AINetwork {

// The failure of one streamed answer: `domain` carries the text to show, `code` the service's code, the
// transport's code, or -200 when there is neither.
struct StreamError
{
    QString domain;
    int code = 0;

    friend bool operator==(const StreamError &, const StreamError &) = default;
};

} // namespace AINetwork
