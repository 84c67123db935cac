#pragma once

#include "Store/Engine/ManagedObject.h"
#include "Store/Engine/StoreModel.h"

// A small model for exercising the store engine: folders own notes (cascade), notes carry tags
// (many-to-many).
class Folder : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Folder"); }
    QString name() const { return text(QStringLiteral("name")); }
    void setName(const QString &v) { setValue(QStringLiteral("name"), v); }
};

class Note : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Note"); }
    QString title() const { return text(QStringLiteral("title")); }
    void setTitle(const QString &v) { setValue(QStringLiteral("title"), v); }
    QString body() const { return text(QStringLiteral("body")); }
    void setBody(const QString &v) { setValue(QStringLiteral("body"), v); }
    qint64 rank() const { return integer(QStringLiteral("rank")); }
    void setRank(qint64 v) { setValue(QStringLiteral("rank"), v); }
    Folder *folder() const { return relatedAs<Folder>(QStringLiteral("folder")); }
    void setFolder(Folder *f) { setRelated(QStringLiteral("folder"), f); }
};

class Tag : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Tag"); }
};

// A sub-entity stored in Note's table.
class Task : public Note
{
public:
    static QString entityName() { return QStringLiteral("Task"); }
    bool done() const { return flag(QStringLiteral("done")); }
    void setDone(bool v) { setValue(QStringLiteral("done"), v); }
};

inline StoreModel notesModel()
{
    EntityDescription folder{
        QStringLiteral("Folder"),
        {},
        {{QStringLiteral("name"), AttributeType::Text}},
        {},
        {{QStringLiteral("notes"), QStringLiteral("Note"), QStringLiteral("folder"), DeleteRule::Cascade}},
        {},
        [] { return new Folder; }};
    EntityDescription note{QStringLiteral("Note"),
                           {},
                           {{QStringLiteral("title"), AttributeType::Text},
                            {QStringLiteral("body"), AttributeType::Text},
                            {QStringLiteral("rank"), AttributeType::Integer}},
                           {{QStringLiteral("folder"), QStringLiteral("Folder")}},
                           {},
                           {{QStringLiteral("tags"), QStringLiteral("Tag"), QStringLiteral("NoteTag"),
                             QStringLiteral("note"), QStringLiteral("tag"), QStringLiteral("notes")}},
                           [] { return new Note; }};
    EntityDescription task{QStringLiteral("Task"),
                           QStringLiteral("Note"),
                           {{QStringLiteral("done"), AttributeType::Bool}},
                           {},
                           {},
                           {},
                           [] { return new Task; }};
    EntityDescription tag{QStringLiteral("Tag"),
                          {},
                          {{QStringLiteral("name"), AttributeType::Text}},
                          {},
                          {},
                          {{QStringLiteral("notes"), QStringLiteral("Note"), QStringLiteral("NoteTag"),
                            QStringLiteral("tag"), QStringLiteral("note"), QStringLiteral("tags")}},
                          [] { return new Tag; }};
    const QString v1 = QStringLiteral(
        "CREATE TABLE Folder (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, name TEXT);"
        "CREATE TABLE Note (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, title TEXT, body TEXT,"
        " rank INTEGER NOT NULL DEFAULT 0, done INTEGER NOT NULL DEFAULT 0,"
        " folder INTEGER REFERENCES Folder(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TABLE Tag (pk INTEGER PRIMARY KEY, entity TEXT NOT NULL, name TEXT);"
        "CREATE TABLE NoteTag (note INTEGER NOT NULL REFERENCES Note(pk) ON DELETE CASCADE DEFERRABLE "
        "INITIALLY DEFERRED,"
        " tag INTEGER NOT NULL REFERENCES Tag(pk) ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED,"
        " PRIMARY KEY (note, tag))");
    return StoreModel({folder, note, task, tag}, {v1});
}
