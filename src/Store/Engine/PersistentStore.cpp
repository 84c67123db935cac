/*
 * Opens one SQLite file, brings its schema up to the model's version and gives each thread its own
 * connection to it. load() checks the paths, creates the file, opens the calling thread's
 * connection, migrates through it and reads the store id last. Other threads then call
 * connection(), which looks the thread up in m_connections under the mutex, opens a connection on
 * a first call and ties its removal to the end of the thread. objectIdForUri() depends on the
 * store id, so it finds nothing until load() has succeeded.
 */
#include "Store/Engine/PersistentStore.h"

#include "Foundation/Settings/PrivateFiles.h"
#include "Store/Engine/StoreLog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace {
// Qt keeps connection names for the whole process, so each store takes a number of its own; the
// first gets the prefix "orbel.store.0.".
QAtomicInt g_storeSerial;

bool run(QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}
} // namespace

PersistentStore::PersistentStore(QString path, StoreModel model, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_model(std::move(model))
    , m_connectionPrefix(QStringLiteral("orbel.store.%1.").arg(g_storeSerial.fetchAndAddRelaxed(1)))
{}

PersistentStore::~PersistentStore()
{
    QMutexLocker lock(&m_mutex);
    for (const QString &name : std::as_const(m_connections))
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase PersistentStore::openConnection(const QString &name, QString *error)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return db;
    }
    // The first read fails on a file that is not a database, before anything is written to it.
    QString pragmaError;
    // foreign_keys and synchronous hold for one connection, so they are set on each; a failure
    // closes the connection, and callers test isOpen().
    if (!run(db, QStringLiteral("PRAGMA user_version"), &pragmaError) ||
        !run(db, QStringLiteral("PRAGMA foreign_keys = ON"), &pragmaError) ||
        !run(db, QStringLiteral("PRAGMA journal_mode = WAL"), &pragmaError) ||
        !run(db, QStringLiteral("PRAGMA synchronous = NORMAL"), &pragmaError)) {
        if (error)
            *error = pragmaError;
        db.close();
    }
    return db;
}

QSqlDatabase PersistentStore::connection(QString *error)
{
    QThread *thread = QThread::currentThread();
    QMutexLocker lock(&m_mutex);
    const auto it = m_connections.constFind(thread);
    if (it != m_connections.cend())
        return QSqlDatabase::database(it.value(), false);
    // The thread's address in hex makes the name unique within this store: address 0x1f gives
    // "orbel.store.0.1f".
    const QString name = m_connectionPrefix + QString::number(quintptr(thread), 16);
    // The entry is made under the lock but the file is opened without it, so a slow open, which
    // may wait out the busy timeout, does not block other threads. The key is the calling thread,
    // so no other thread opens the same entry.
    m_connections.insert(thread, name);
    lock.unlock();
    QString reason;
    QSqlDatabase db = openConnection(name, &reason);
    if (!db.isOpen()) {
        qCWarning(lcStore) << "cannot open the store on this thread:" << reason;
        if (error)
            *error = reason;
    }
    // The removal runs on the ending thread itself, whose connection it is. Taking the entry out
    // lets a later thread at the same address open a new connection. The store's own thread is
    // left out; its connection lasts until the destructor.
    if (thread != this->thread()) {
        connect(
            thread, &QThread::finished, this,
            [this, thread] {
                QMutexLocker connectionsLock(&m_mutex);
                const QString finished = m_connections.take(thread);
                connectionsLock.unlock();
                if (!finished.isEmpty())
                    QSqlDatabase::removeDatabase(finished);
            },
            Qt::DirectConnection);
    }
    return db;
}

bool PersistentStore::load(QString *error)
{
    const QFileInfo info(m_path);
    // Another user could change or swap what a link or a shared folder holds: such a store is not opened,
    // and nothing is written there.
    for (const QString &path : {info.absolutePath(), m_path, m_path + QStringLiteral("-wal"),
                                m_path + QStringLiteral("-shm")}) {
        if (const QString why = PrivateFiles::unsafeReason(path); !why.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 %2; the store is not opened").arg(path, why);
            return false;
        }
    }
    if (!PrivateFiles::makeFolder(info.absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
        return false;
    }
    // SQLite gives the -wal and -shm files the mode of the store file, so a private store file keeps
    // them private too; files an earlier run left readable to others are narrowed.
    PrivateFiles::create(m_path);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        PrivateFiles::restrict(m_path + suffix);
    QString reason;
    QSqlDatabase db = connection(&reason);
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(m_path, reason);
        return false;
    }
    if (!migrate(db, error))
        return false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT value FROM orbel_store_meta WHERE key = 'storeId'")) ||
        !query.next()) {
        if (error)
            *error = QStringLiteral("the store has no id: %1").arg(query.lastError().text());
        return false;
    }
    m_storeId = query.value(0).toString();
    qCDebug(lcStore) << "store opened at" << m_path << "version" << m_model.version();
    return true;
}

// Each step is a transaction of its own: a file at version 2 under a model at 4 runs steps 2 and
// 3, and a failure in step 3 leaves it whole at version 3. A new file reads as version 0.
bool PersistentStore::migrate(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(m_path, query.lastError().text());
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();
    if (version > m_model.version()) {
        if (error)
            *error = QStringLiteral(
                         "%1 was written by a newer version of the program (schema %2, this one knows %3)")
                         .arg(m_path)
                         .arg(version)
                         .arg(m_model.version());
        return false;
    }
    for (int step = version; step < m_model.version(); ++step) {
        QString stepError;
        // Takes the write lock at the start, so a busy store fails here and not partway through
        // the step.
        bool ok = run(db, QStringLiteral("BEGIN IMMEDIATE"), &stepError);
        if (ok && step == 0) {
            ok = run(db, QStringLiteral("CREATE TABLE orbel_store_meta (key TEXT PRIMARY KEY, value TEXT)"),
                     &stepError) &&
                 run(db,
                     QStringLiteral("INSERT INTO orbel_store_meta VALUES ('storeId', '%1')")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)),
                     &stepError);
        }
        // The split knows nothing of SQL, so a migration must not hold a semicolon inside a text
        // literal or a trigger body. There must be one entry for each step below the model's
        // version.
        const QStringList statements =
            m_model.migrations().at(step).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &statement : statements) {
            if (ok && !statement.trimmed().isEmpty())
                ok = run(db, statement, &stepError);
        }
        // The version number is part of the transaction, so a rolled-back step rolls it back too
        // and runs again at the next load.
        ok = ok && run(db, QStringLiteral("PRAGMA user_version = %1").arg(step + 1), &stepError) &&
             run(db, QStringLiteral("COMMIT"), &stepError);
        if (!ok) {
            run(db, QStringLiteral("ROLLBACK"), nullptr);
            if (error)
                *error = QStringLiteral("cannot bring %1 to schema %2: %3")
                             .arg(m_path)
                             .arg(step + 1)
                             .arg(stepError);
            return false;
        }
        qCInfo(lcStore) << "store schema brought to version" << step + 1;
    }
    return true;
}

std::optional<ObjectId> PersistentStore::objectIdForUri(const QUrl &uri) const
{
    static const QRegularExpression pathPattern(
        QStringLiteral("^/([A-Za-z][A-Za-z0-9]*)/([1-9][0-9]{0,18})$"));
    // QUrl lowercases the host, so the store id is compared without regard to case.
    if (!uri.isValid() || uri.scheme() != ObjectId::uriScheme() || m_storeId.isEmpty() ||
        uri.host().compare(m_storeId, Qt::CaseInsensitive) != 0 || uri.hasQuery() || uri.hasFragment() ||
        !uri.userInfo().isEmpty() || uri.port() != -1)
        return std::nullopt;
    const QRegularExpressionMatch match = pathPattern.match(uri.path());
    if (!match.hasMatch() || !m_model.entity(match.captured(1)))
        return std::nullopt;
    bool ok = false;
    // The pattern lets 19 digits through, so 9999999999999999999 matches but exceeds the qint64
    // limit of 9223372036854775807 and is refused here. Only the entity name is checked, not
    // whether the record exists.
    const qint64 primaryKey = match.captured(2).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return ObjectId(match.captured(1), primaryKey);
}
