#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIPDFModule;

// A message of a document conversation (part of the model; no records are made).
class AIPDFMessage : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIPDFMessage"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString ask() const { return text(QStringLiteral("ask")); }
    void setAsk(const QString &value) { setValue(QStringLiteral("ask"), value); }
    QString questpar() const { return text(QStringLiteral("questpar")); }
    void setQuestpar(const QString &value) { setValue(QStringLiteral("questpar"), value); }
    QString message() const { return text(QStringLiteral("message")); }
    void setMessage(const QString &value) { setValue(QStringLiteral("message"), value); }
    QString resultMsg() const { return text(QStringLiteral("resultMsg")); }
    void setResultMsg(const QString &value) { setValue(QStringLiteral("resultMsg"), value); }
    bool owner() const { return flag(QStringLiteral("owner")); }
    void setOwner(bool value) { setValue(QStringLiteral("owner"), value); }
    qint64 state() const { return integer(QStringLiteral("state")); }
    void setState(qint64 value) { setValue(QStringLiteral("state"), value); }
    qint64 messageType() const { return integer(QStringLiteral("messageType")); }
    void setMessageType(qint64 value) { setValue(QStringLiteral("messageType"), value); }
    qint64 messageFormat() const { return integer(QStringLiteral("messageFormat")); }
    void setMessageFormat(qint64 value) { setValue(QStringLiteral("messageFormat"), value); }
    double createTime() const { return number(QStringLiteral("createTime")); }
    void setCreateTime(double value) { setValue(QStringLiteral("createTime"), value); }
    double modifyTime() const { return number(QStringLiteral("modifyTime")); }
    void setModifyTime(double value) { setValue(QStringLiteral("modifyTime"), value); }

    AIPDFModule *pdfmodule() const;
    void setPdfmodule(const AIPDFModule *value);
};
