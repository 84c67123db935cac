#pragma once

#include "Store/Engine/EntityDescription.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

class AIPDFModule;

// An uploaded document (part of the model; no records are made).
class AIPDF : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("AIPDF"); }
    static EntityDescription description();

    QString id() const { return text(QStringLiteral("id")); }
    void setId(const QString &value) { setValue(QStringLiteral("id"), value); }
    QString eid() const { return text(QStringLiteral("eid")); }
    void setEid(const QString &value) { setValue(QStringLiteral("eid"), value); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &value) { setValue(QStringLiteral("name"), value); }
    QString fileName() const { return text(QStringLiteral("fileName")); }
    void setFileName(const QString &value) { setValue(QStringLiteral("fileName"), value); }
    QString fileType() const { return text(QStringLiteral("fileType")); }
    void setFileType(const QString &value) { setValue(QStringLiteral("fileType"), value); }
    qint64 fileSize() const { return integer(QStringLiteral("fileSize")); }
    void setFileSize(qint64 value) { setValue(QStringLiteral("fileSize"), value); }
    qint64 pages() const { return integer(QStringLiteral("pages")); }
    void setPages(qint64 value) { setValue(QStringLiteral("pages"), value); }
    QString author() const { return text(QStringLiteral("author")); }
    void setAuthor(const QString &value) { setValue(QStringLiteral("author"), value); }
    QString producer() const { return text(QStringLiteral("producer")); }
    void setProducer(const QString &value) { setValue(QStringLiteral("producer"), value); }
    QString md5() const { return text(QStringLiteral("md5")); }
    void setMd5(const QString &value) { setValue(QStringLiteral("md5"), value); }
    QByteArray thumb() const { return bytes(QStringLiteral("thumb")); }
    void setThumb(const QByteArray &value) { setValue(QStringLiteral("thumb"), value); }
    QByteArray sourcePath() const { return bytes(QStringLiteral("sourcePath")); }
    void setSourcePath(const QByteArray &value) { setValue(QStringLiteral("sourcePath"), value); }
    QByteArray txtPath() const { return bytes(QStringLiteral("txtPath")); }
    void setTxtPath(const QByteArray &value) { setValue(QStringLiteral("txtPath"), value); }
    QByteArray failureData() const { return bytes(QStringLiteral("failureData")); }
    void setFailureData(const QByteArray &value) { setValue(QStringLiteral("failureData"), value); }
    qint64 state() const { return integer(QStringLiteral("state")); }
    void setState(qint64 value) { setValue(QStringLiteral("state"), value); }
    double progress() const { return number(QStringLiteral("progress")); }
    void setProgress(double value) { setValue(QStringLiteral("progress"), value); }
    QString uploadResultMsg() const { return text(QStringLiteral("uploadResultMsg")); }
    void setUploadResultMsg(const QString &value) { setValue(QStringLiteral("uploadResultMsg"), value); }
    bool shouldUploadFacade() const { return flag(QStringLiteral("shouldUploadFacade")); }
    void setShouldUploadFacade(bool value) { setValue(QStringLiteral("shouldUploadFacade"), value); }
    bool detectioned() const { return flag(QStringLiteral("detectioned")); }
    void setDetectioned(bool value) { setValue(QStringLiteral("detectioned"), value); }
    double createTime() const { return number(QStringLiteral("createTime")); }
    void setCreateTime(double value) { setValue(QStringLiteral("createTime"), value); }

    AIPDFModule *pdfmodule() const;
    void setPdfmodule(const AIPDFModule *value);
};
