#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIPDF;
class AIPDFMessage;
class AIUser;

// A document conversation (part of the model; no records are made).
class AIPDFModule : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIPDFModule"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString cid() const { return text(QStringLiteral("cid")); }
    void setCid(const QString &value) { setValue(QStringLiteral("cid"), value); }
    QString lastMsg() const { return text(QStringLiteral("lastMsg")); }
    void setLastMsg(const QString &value) { setValue(QStringLiteral("lastMsg"), value); }
    qint64 chatState() const { return integer(QStringLiteral("chatState")); }
    void setChatState(qint64 value) { setValue(QStringLiteral("chatState"), value); }
    double createTime() const { return number(QStringLiteral("createTime")); }
    void setCreateTime(double value) { setValue(QStringLiteral("createTime"), value); }
    double modifyTime() const { return number(QStringLiteral("modifyTime")); }
    void setModifyTime(double value) { setValue(QStringLiteral("modifyTime"), value); }

    AIUser *user() const;
    void setUser(const AIUser *value);
    QList<AIPDF *> pdfs() const;
    void addPdfsObject(AIPDF *value);
    void removePdfsObject(AIPDF *value);
    QList<AIPDFMessage *> messages() const;
    void addMessagesObject(AIPDFMessage *value);
    void removeMessagesObject(AIPDFMessage *value);
};
