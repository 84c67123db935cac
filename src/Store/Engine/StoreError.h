#pragma once

#include <QSqlError>
#include <QString>

// A failed store operation: a code, the kind of failure ("domain") and a readable description.
struct StoreError
{
    int code = 0;
    QString domain;
    QString message;

    // SQLite's "database or disk is full".
    bool isDiskFull() const { return domain == QLatin1String("StoreSQLiteError") && code == 13; }

    static StoreError fromSql(const QSqlError &error)
    {
        bool ok = false;
        const int native = error.nativeErrorCode().toInt(&ok);
        return {ok ? native : int(error.type()), QStringLiteral("StoreSQLiteError"), error.text()};
    }
};
