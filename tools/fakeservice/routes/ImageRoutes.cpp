#include "FakeService.h"
#include "RouteRegistry.h"

// Images the chat page shows from the service: a 4 × 4 PNG under a lower- and an upper-case extension,
// and two plain pictures big enough to click (160 × 80 and 80 × 160). Tests count the hits in the
// request log.
static FakeResponse pngResponse(const QByteArray &base64)
{
    FakeResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    response.body = QByteArray::fromBase64(base64);
    return response;
}

static const QByteArray dot =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGPwd3sKRwzEcQBdMhehNi/xVAAAAABJRU5Er"
    "kJggg==";
static const QByteArray wide =
    "iVBORw0KGgoAAAANSUhEUgAAAKAAAABQCAIAAAARP+ljAAAAlUlEQVR42u3RQQ0AAAjEsFOHMDQhEBO8SJMpWFM9elwsACzAAizA"
    "AizAAgxYgAVYgAVYgAUYsAALsAALsAALsAADFmABFmABFmABBizAAizAAizAAgxYgAVYgAVYgAVYgAELsAALsAALsAADFmABFmAB"
    "FmABBuwCYAEWYAEWYAEWYMACLMACLMACLMCABViABViAddUCwj48VyJBgAAAAAAASUVORK5CYII=";
static const QByteArray tall =
    "iVBORw0KGgoAAAANSUhEUgAAAFAAAACgCAIAAAAU4XzjAAAAs0lEQVR42u3PAQkAAAgDsAczmBGNZQ3BwQos0/VKhIWFhYWFhYWF"
    "hYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWF"
    "hYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhW9YB3M8VznL5egA"
    "AAAASUVORK5CYII=";

static const RouteRegistrar registrar([](FakeService &service) {
    const QList<std::pair<QString, QByteArray>> images{{QStringLiteral("/images/dot.png"), dot},
                                                       {QStringLiteral("/images/dot.PNG"), dot},
                                                       {QStringLiteral("/images/wide.png"), wide},
                                                       {QStringLiteral("/images/tall.png"), tall}};
    for (const auto &[path, base64] : images) {
        const QByteArray data = base64;
        service.route(QStringLiteral("GET"), path, [data](const FakeRequest &) { return pngResponse(data); });
    }
});
