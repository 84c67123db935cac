#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// Dates of messages and conversations: "Today" or "Yesterday" (translated) with the locale's short time,
// any other day in the locale's short date and time.
class RelativeDateFormatter
{
public:
    explicit RelativeDateFormatter(const QLocale &locale = QLocale());

    // The program's one formatter, in the user's locale, made on first use.
    static const RelativeDateFormatter &shared();

    QString string(const QDateTime &date, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;
    // `seconds` since 1970.
    QString string(double seconds) const;

private:
    // `local` in the formatter's zone.
    QString format(const QDateTime &local, QDate today) const;

    QLocale m_locale;
    QTimeZone m_zone;
    QString m_timeFormat;
    QString m_dateFormat;
};
