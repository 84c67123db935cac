/*
 * Defines four entity classes and notesModel(), which describes them to the store engine together
 * with the SQL that creates their tables. The classes give typed access, while the descriptions
 * name attributes, relations and factories. The two meet only through strings and attribute
 * tables, so entity, relation and column names have to agree in the classes, the descriptions and
 * the SQL.
 */
#pragma once

#include "Store/Engine/AttributeTable.h"
#include "Store/Engine/ManagedObject.h"
#include "Store/Engine/StoreModel.h"

// A small model for exercising the store engine: folders own notes (cascade), notes carry tags
// (many-to-many).
#define Folder_ATTRIBUTES(A) A(QString, name, Name)

class Folder : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Folder"); }
    ORBEL_ATTRIBUTES(Folder_ATTRIBUTES)
};

// The one list of Note's typed attributes. A new entry also needs a column in the SQL of
// notesModel().
#define Note_ATTRIBUTES(A)                                                                                   \
    A(QString, title, Title)                                                                                 \
    A(QString, body, Body)                                                                                   \
    A(qint64, rank, Rank)

class Note : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Note"); }
    ORBEL_ATTRIBUTES(Note_ATTRIBUTES)
    Folder *folder() const { return relatedAs<Folder>(QStringLiteral("folder")); }
    // The string must be the name of the to-one relation that notesModel() gives to Note.
    void setFolder(Folder *f) { setRelated(QStringLiteral("folder"), f); }
};

// Has no typed accessors; its name attribute is listed by hand in notesModel().
class Tag : public ManagedObject
{
public:
    static QString entityName() { return QStringLiteral("Tag"); }
};

// A sub-entity stored in Note's table.
#define Task_ATTRIBUTES(A) A(bool, done, Done)

// Inherits Note's accessors, so a task has a title, body, rank and folder as well as done.
class Task : public Note
{
public:
    static QString entityName() { return QStringLiteral("Task"); }
    ORBEL_ATTRIBUTES(Task_ATTRIBUTES)
};

inline StoreModel notesModel()
{
    // The to-many side holds no column: it names the target entity and the inverse, "folder",
    // whose column in Note carries the link.
    EntityDescription folder{
        QStringLiteral("Folder"),
        {},
        Folder::attributeTable(),
        {},
        {{QStringLiteral("notes"), QStringLiteral("Note"), QStringLiteral("folder"), DeleteRule::Cascade}},
        {},
        [] { return new Folder; }};
    // Tags go through the NoteTag table: this side's column first, then the other's, then the name
    // of the inverse relation.
    EntityDescription note{QStringLiteral("Note"),
                           {},
                           Note::attributeTable(),
                           {{QStringLiteral("folder"), QStringLiteral("Folder")}},
                           {},
                           {{QStringLiteral("tags"), QStringLiteral("Tag"), QStringLiteral("NoteTag"),
                             QStringLiteral("note"), QStringLiteral("tag"), QStringLiteral("notes")}},
                           [] { return new Note; }};
    // Names Note as parent and lists only what Task adds.
    EntityDescription task{QStringLiteral("Task"), QStringLiteral("Note"), Task::attributeTable(), {}, {}, {},
                           [] { return new Task; }};
    // Mirrors Note's "tags" with the two columns swapped; both sides must name the same join
    // table.
    EntityDescription tag{QStringLiteral("Tag"),
                          {},
                          {{QStringLiteral("name"), AttributeType::Text}},
                          {},
                          {},
                          {{QStringLiteral("notes"), QStringLiteral("Note"), QStringLiteral("NoteTag"),
                            QStringLiteral("tag"), QStringLiteral("note"), QStringLiteral("tags")}},
                          [] { return new Tag; }};
    // Note and Task rows share a table, so entity tells them apart and done has a default for
    // plain notes. Deferred foreign keys are checked at commit, so rows may be inserted in any
    // order within a transaction. The primary key of NoteTag allows each pair once.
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
