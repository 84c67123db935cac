/*
 * Serves fixed PNG pictures and keeps uploaded ones in memory so that they can be fetched again.
 * The two upload routes store raw part bodies in one shared table under a generated id and answer
 * with an address; the GET route under /uploads/ turns that address back into the id and returns
 * the bytes. A reset empties the table and restarts the numbering together.
 */
#include "FakeService.h"
#include "RouteRegistry.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

// Images the chat page shows from the service: a 4 × 4 PNG under a lower- and an upper-case extension,
// and two plain pictures big enough to click (160 × 80 and 80 × 160). Tests count the hits in the
// request log. Uploaded chat images are kept in memory and served back under
// /uploads/<id>.jpeg.
namespace {
// Keyed by the bare id, such as "img-1", without path or extension.
QHash<QString, QByteArray> uploads;
// Shared by both upload routes: a chat upload and then a feedback upload give img-1 and
// feedback-2.
int uploadCount = 0;

FakeResponse imageResponse(const QByteArray &data, const QByteArray &type)
{
    FakeResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), type});
    response.body = data;
    return response;
}

const QByteArray dot =
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAEElEQVR4nGPwd3sKRwzEcQBdMhehNi/xVAAAAABJRU5"
    "ErkJggg==";
const QByteArray wide =
    "iVBORw0KGgoAAAANSUhEUgAAAKAAAABQCAIAAAARP+ljAAAAlUlEQVR42u3RQQ0AAAjEsFOHMDQhEBO8SJMpWFM9elwsACzAAizA"
    "AizAAgxYgAVYgAVYgAUYsAALsAALsAALsAADFmABFmABFmABBizAAizAAizAAgxYgAVYgAVYgAVYgAELsAALsAALsAADFmABFmAB"
    "FmABBuwCYAEWYAEWYAEWYMACLMACLMACLMCABViABViAddUCwj48VyJBgAAAAAAASUVORK5CYII=";
const QByteArray tall =
    "iVBORw0KGgoAAAANSUhEUgAAAFAAAACgCAIAAAAU4XzjAAAAs0lEQVR42u3PAQkAAAgDsAczmBGNZQ3BwQos0/VKhIWFhYWFhYWF"
    "hYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWF"
    "hYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhW9YB3M8VznL5egA"
    "AAAASUVORK5CYII=";

// Takes the base64 text of the constants above, not image bytes, and decodes it on each request.
FakeResponse pngResponse(const QByteArray &base64)
{
    return imageResponse(QByteArray::fromBase64(base64), QByteArrayLiteral("image/png"));
}

FakeResponse chatImageUpload(const FakeRequest &request)
{
    const QList<FakeFormPart> parts = request.formParts();
    // The size is tested first, so first() is not reached on an empty list. A refused upload
    // leaves the counter alone.
    if (parts.size() != 1 || parts.first().name != QLatin1String("file") || parts.first().body.isEmpty())
        return FakeResponse::envelope(400, QJsonValue::Null, QStringLiteral("one \"file\" part expected"));
    const QString id = QStringLiteral("img-%1").arg(++uploadCount);
    uploads.insert(id, parts.first().body);
    return FakeResponse::envelope(
        0, QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("url"),
                        request.ownAddress() + QStringLiteral("/uploads/") + id + QStringLiteral(".jpeg")}});
}

FakeResponse feedbackImageUpload(const FakeRequest &request)
{
    QStringList addresses;
    // Takes each part whatever its name or content; a request without parts still succeeds, with
    // an empty "images" text.
    for (const FakeFormPart &part : request.formParts()) {
        const QString id = QStringLiteral("feedback-%1").arg(++uploadCount);
        uploads.insert(id, part.body);
        addresses.append(request.ownAddress() + QStringLiteral("/uploads/") + id + QStringLiteral(".jpeg"));
    }
    // The addresses go out as one comma-joined text, not as a JSON array.
    return FakeResponse::envelope(0,
                                  QJsonObject{{QStringLiteral("images"), addresses.join(QLatin1Char(','))}});
}

FakeResponse uploadedImage(const FakeRequest &request)
{
    // Cuts 9 characters in front and 5 at the end: "/uploads/img-1.jpeg" becomes "img-1".
    QString id = request.path.mid(int(qstrlen("/uploads/")));
    id.chop(int(qstrlen(".jpeg")));
    if (!uploads.contains(id))
        return FakeResponse::notFound();
    // Labelled as JPEG whatever format the uploaded bytes have.
    return imageResponse(uploads.value(id), QByteArrayLiteral("image/jpeg"));
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    const QList<std::pair<QString, QByteArray>> images{{QStringLiteral("/images/dot.png"), dot},
                                                       {QStringLiteral("/images/dot.PNG"), dot},
                                                       {QStringLiteral("/images/wide.png"), wide},
                                                       {QStringLiteral("/images/tall.png"), tall}};
    for (const auto &[path, base64] : images) {
        // A copy for the lambda to own, since the handler must still work when the list of this
        // loop is gone.
        const QByteArray data = base64;
        service.route(QStringLiteral("GET"), path, [data](const FakeRequest &) { return pngResponse(data); });
    }
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/imagechat/upload"), chatImageUpload);
    service.route(QStringLiteral("POST"), QStringLiteral("/v1/app/feedback/image"), feedbackImageUpload);
    service.route(QStringLiteral("GET"), QStringLiteral("/uploads/*"), uploadedImage);
    service.onReset([] {
        uploads.clear();
        uploadCount = 0;
    });
});
