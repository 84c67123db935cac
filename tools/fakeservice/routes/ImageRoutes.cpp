#include "FakeService.h"
#include "RouteRegistry.h"

// Images the chat page shows from the service: a 4 × 4 PNG under a lower- and an upper-case extension.
// Tests count the hits in the request log.
static FakeResponse pngResponse()
{
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGPwd3sKRwzEcQBdMhehNi/xVAAAAABJRU5ErkJggg==");
    FakeResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    response.body = png;
    return response;
}

static const RouteRegistrar registrar([](FakeService &service) {
    for (const QString &path : {QStringLiteral("/images/dot.png"), QStringLiteral("/images/dot.PNG")})
        service.route(QStringLiteral("GET"), path, [](const FakeRequest &) { return pngResponse(); });
});
