/*
 * Declares the stored record of a document, with its file details, state and progress, and its
 * link to one conversation. The attributes are listed once in a macro, which the class passes to
 * ORBEL_ATTRIBUTES, so a new stored value is added as a row there. The link is not an attribute:
 * it is named in description() and reached through its own accessors.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"

#include <optional>

// A forward declaration is enough for the pointers used here; the source file includes the full
// class, which the typed lookup needs.
class AIPDFModule;

// AIPDF's stored attributes (see Store/Engine/AttributeTable.h).
#define AIPDF_ATTRIBUTES(A)                                                                                  \
    A(QString, id, Id)                                                                                       \
    A(QString, eid, Eid)                                                                                     \
    A(QString, name, Name)                                                                                   \
    A(QString, fileName, FileName)                                                                           \
    A(QString, fileType, FileType)                                                                           \
    A(qint64, fileSize, FileSize)                                                                            \
    A(qint64, pages, Pages)                                                                                  \
    A(QString, author, Author)                                                                               \
    A(QString, producer, Producer)                                                                           \
    A(QString, md5, Md5)                                                                                     \
    A(QByteArray, thumb, Thumb)                                                                              \
    A(QByteArray, sourcePath, SourcePath)                                                                    \
    A(QByteArray, txtPath, TxtPath)                                                                          \
    A(QByteArray, failureData, FailureData)                                                                  \
    A(qint64, state, State)                                                                                  \
    A(double, progress, Progress)                                                                            \
    A(QString, uploadResultMsg, UploadResultMsg)                                                             \
    A(bool, shouldUploadFacade, ShouldUploadFacade)                                                          \
    A(bool, detectioned, Detectioned)                                                                        \
    A(double, createTime, CreateTime)

// An uploaded document (part of the model; no records are made).
class AIPDF : public ManagedObject
{
public:
    // AIPDFModule's "pdfs" relationship spells this name out as a literal, so a change here must
    // be made there too.
    static QString entityName() { return QStringLiteral("AIPDF"); }
    static EntityDescription description();

    // Each row gives a type, the getter's name and the capitalised name used in the setter: the
    // row for fileSize gives fileSize() and setFileSize().
    ORBEL_ATTRIBUTES(AIPDF_ATTRIBUTES)

    AIPDFModule *pdfmodule() const;
    // The other side of AIPDFModule::pdfs(), whose relationship names "pdfmodule" as its inverse
    // and deletes the documents along with their module.
    void setPdfmodule(const AIPDFModule *value);
};
