#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

// An attachment (part of the model; no records are made).
class AIAttachment : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIAttachment"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString mimeType() const { return text(QStringLiteral("mimeType")); }
    void setMimeType(const QString &value) { setValue(QStringLiteral("mimeType"), value); }
    double createTime() const { return number(QStringLiteral("createTime")); }
    void setCreateTime(double value) { setValue(QStringLiteral("createTime"), value); }
    QByteArray fileType() const { return bytes(QStringLiteral("fileType")); }
    void setFileType(const QByteArray &value) { setValue(QStringLiteral("fileType"), value); }
    bool removed() const { return flag(QStringLiteral("removed")); }
    void setRemoved(bool value) { setValue(QStringLiteral("removed"), value); }
    QString remoteUrl() const { return text(QStringLiteral("remoteUrl")); }
    void setRemoteUrl(const QString &value) { setValue(QStringLiteral("remoteUrl"), value); }
};
