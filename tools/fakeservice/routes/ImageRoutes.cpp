#include "FakeService.h"
#include "RouteRegistry.h"

#include <QHash>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

// Images the chat page shows from the service: a 4 × 4 PNG under a lower- and an upper-case extension,
// and two plain pictures big enough to click (160 × 80 and 80 × 160). Tests count the hits in the
// request log. Uploaded chat images are kept in memory and served back under
// /uploads/<id>.jpeg.
namespace {
QHash<QString, QByteArray> uploads;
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

FakeResponse pngResponse(const QByteArray &base64)
{
    return imageResponse(QByteArray::fromBase64(base64), QByteArrayLiteral("image/png"));
}

struct Part
{
    QString name;
    QString fileName;
    QByteArray type;
    QByteArray body;
};

// The parts of a multipart/form-data body; empty when it is none.
QList<Part> formParts(const FakeRequest &request)
{
    const QByteArray contentType = request.header(QByteArrayLiteral("Content-Type"));
    const qsizetype at = contentType.indexOf("boundary=");
    if (!contentType.startsWith("multipart/form-data") || at < 0)
        return {};
    QByteArray boundary = contentType.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.indexOf('"', 1) - 1);
    const QByteArray delimiter = "--" + boundary;
    QList<Part> parts;
    qsizetype from = request.body.indexOf(delimiter);
    while (from >= 0) {
        from += delimiter.size();
        if (request.body.mid(from, 2) == "--")
            break;
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray chunk = request.body.mid(from + 2, next - from - 2);
        const qsizetype headEnd = chunk.indexOf("\r\n\r\n");
        Part part;
        for (const QByteArray &line : chunk.left(headEnd).split('\n')) {
            const QString text = QString::fromUtf8(line.trimmed());
            if (text.startsWith(QLatin1String("Content-Disposition:"), Qt::CaseInsensitive)) {
                static const QRegularExpression name(QStringLiteral("\\bname=\"([^\"]*)\""));
                static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
                part.name = name.match(text).captured(1);
                part.fileName = file.match(text).captured(1);
            } else if (text.startsWith(QLatin1String("Content-Type:"), Qt::CaseInsensitive)) {
                part.type = line.mid(line.indexOf(':') + 1).trimmed();
            }
        }
        part.body = chunk.mid(headEnd + 4);
        parts.append(part);
        from = next + 2;
    }
    return parts;
}

QString ownAddress(const FakeRequest &request)
{
    return QStringLiteral("http://") + QString::fromLatin1(request.header(QByteArrayLiteral("Host")));
}

FakeResponse chatImageUpload(const FakeRequest &request)
{
    const QList<Part> parts = formParts(request);
    if (parts.size() != 1 || parts.first().name != QLatin1String("file") || parts.first().body.isEmpty())
        return FakeResponse::envelope(400, QJsonValue::Null, QStringLiteral("one \"file\" part expected"));
    const QString id = QStringLiteral("img-%1").arg(++uploadCount);
    uploads.insert(id, parts.first().body);
    return FakeResponse::envelope(
        0, QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("url"),
                        ownAddress(request) + QStringLiteral("/uploads/") + id + QStringLiteral(".jpeg")}});
}

FakeResponse feedbackImageUpload(const FakeRequest &request)
{
    QStringList addresses;
    for (const Part &part : formParts(request)) {
        const QString id = QStringLiteral("feedback-%1").arg(++uploadCount);
        uploads.insert(id, part.body);
        addresses.append(ownAddress(request) + QStringLiteral("/uploads/") + id + QStringLiteral(".jpeg"));
    }
    return FakeResponse::envelope(0,
                                  QJsonObject{{QStringLiteral("images"), addresses.join(QLatin1Char(','))}});
}

FakeResponse uploadedImage(const FakeRequest &request)
{
    QString id = request.path.mid(int(qstrlen("/uploads/")));
    id.chop(int(qstrlen(".jpeg")));
    if (!uploads.contains(id))
        return FakeResponse::notFound();
    return imageResponse(uploads.value(id), QByteArrayLiteral("image/jpeg"));
}
} // namespace

static const RouteRegistrar registrar([](FakeService &service) {
    const QList<std::pair<QString, QByteArray>> images{{QStringLiteral("/images/dot.png"), dot},
                                                       {QStringLiteral("/images/dot.PNG"), dot},
                                                       {QStringLiteral("/images/wide.png"), wide},
                                                       {QStringLiteral("/images/tall.png"), tall}};
    for (const auto &[path, base64] : images) {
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
