/*
 * Turns an avatar into stored text and back, and maps a file avatar to its path. toStored() nests
 * the payload under its case name, as in {"avatar": {"url": {"_0": "..."}}}, and passes that to
 * MyValueTransFrom with the class name; fromStored() undoes the layers and gives none at the first
 * that does not fit. A stored file name is not checked on reading, but when filePathInFolder()
 * builds a path.
 */
#include "Store/Values/AvatarObj.h"

#include "Store/Values/MyValueTransFrom.h"

#include <QDir>
#include <QStandardPaths>

namespace {
const QString className = QStringLiteral("AvatarObj");

QString caseName(AvatarObj::Kind kind)
{
    switch (kind) {
    case AvatarObj::Kind::name:
        return QStringLiteral("name");
    case AvatarObj::Kind::url:
        return QStringLiteral("url");
    case AvatarObj::Kind::filePath:
        return QStringLiteral("filePath");
    }
    return QString();
}
} // namespace

// The folder is looked up, and created if needed, for each avatar constructed this way, so making
// one touches the disk.
AvatarObj::AvatarObj(Kind kind, QString payload)
    : m_kind(kind)
    , m_payload(std::move(payload))
    , m_fileDir(avatarImagesDirectory())
{}

QString AvatarObj::avatarImagesDirectory()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath() + QStringLiteral("/Documents");
    const QString path = documents + QStringLiteral("/Kestrune/Images");
    QDir().mkpath(path);
    return path;
}

// The name ".." holds no separator and so needs its own test. "a.png" passes, while "../a.png"
// fails on the slash.
bool AvatarObj::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QUrl AvatarObj::address() const
{
    return m_kind == Kind::url ? QUrl(m_payload, QUrl::StrictMode) : QUrl();
}

QString AvatarObj::filePathInFolder() const
{
    if (m_kind != Kind::filePath || !isPlainFileName(m_payload))
        return QString();
    return m_fileDir + QLatin1Char('/') + m_payload;
}

QString AvatarObj::textForm() const
{
    return m_kind == Kind::filePath ? m_fileDir + m_payload : m_payload;
}

QString AvatarObj::toStored() const
{
    const QJsonObject inner{{QStringLiteral("_0"), m_payload}};
    return MyValueTransFrom::encode(className,
                                    {{QStringLiteral("avatar"), QJsonObject{{caseName(m_kind), inner}}}});
}

std::optional<AvatarObj> AvatarObj::fromStored(const QString &stored)
{
    avatarImagesDirectory(); // reading sets the folder up even when it fails
    const auto fields = MyValueTransFrom::decode(className, stored);
    if (!fields)
        return std::nullopt;
    const QJsonValue avatar = fields->value(QStringLiteral("avatar"));
    // With exactly one member, constBegin() below is valid and there is no second case to choose
    // between.
    if (!avatar.isObject() || avatar.toObject().size() != 1)
        return std::nullopt;
    const QString member = avatar.toObject().constBegin().key();
    const QJsonValue inner = avatar.toObject().constBegin().value();
    const auto payload = inner.isObject()
                             ? MyValueTransFrom::stringField(inner.toObject(), QStringLiteral("_0"))
                             : std::nullopt;
    if (!payload)
        return std::nullopt;
    for (const Kind kind : {Kind::name, Kind::url, Kind::filePath}) {
        if (caseName(kind) != member)
            continue;
        // Of the three kinds, only an address has its text checked here; an empty image name or
        // file name is accepted.
        if (kind == Kind::url && (payload->isEmpty() || !QUrl(*payload, QUrl::StrictMode).isValid()))
            return std::nullopt;
        return AvatarObj(kind, *payload);
    }
    return std::nullopt;
}
