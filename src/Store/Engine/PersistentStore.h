#pragma once

#include "Store/Engine/ChangeSet.h"
#include "Store/Engine/StoreModel.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class ManagedObjectContext;
class QThread;

// One SQLite store file: a connection per thread (WAL journal, busy timeout, foreign keys on), the schema
// brought to the model's version by its versioned SQL, and the store's own id for object URIs.
class PersistentStore : public QObject
{
    Q_OBJECT
public:
    PersistentStore(QString path, StoreModel model, QObject *parent = nullptr);
    ~PersistentStore() override;

    // Opens the file (creating it and its folders when missing) and migrates it. Never deletes or rewrites
    // a file it cannot read; such a file, or one written by a newer program, is an error. So is a store
    // file or folder that is a link or writable by other users (nothing is written then).
    bool load(QString *error);

    QString path() const { return m_path; }
    QString storeId() const { return m_storeId; }
    const StoreModel &model() const { return m_model; }

    // The calling thread's connection, opened on first use and closed when the thread ends. When it cannot
    // be opened, `error` gets the reason.
    QSqlDatabase connection(QString *error = nullptr);

    // The id of a URI made by ObjectId::uriRepresentation, when it names an entity of this store.
    std::optional<ObjectId> objectIdForUri(const QUrl &uri) const;

    // Test seam: called after each statement of a save, with its index (0 = BEGIN).
    void setStatementObserver(std::function<void(int)> observer)
    {
        m_statementObserver = std::move(observer);
    }
    void statementExecuted(int index) const
    {
        if (m_statementObserver)
            m_statementObserver(index);
    }

    static constexpr int busyTimeoutMs = 5000;

Q_SIGNALS:
    // Emitted on the saving thread after a save of `source` committed.
    void didSave(ManagedObjectContext *source, const ChangeSet &changes);

private:
    QSqlDatabase openConnection(const QString &name, QString *error);
    bool migrate(QSqlDatabase &db, QString *error);

    QString m_path;
    StoreModel m_model;
    QString m_storeId;
    QString m_connectionPrefix;
    QMutex m_mutex;
    QHash<QThread *, QString> m_connections;
    std::function<void(int)> m_statementObserver;
};
