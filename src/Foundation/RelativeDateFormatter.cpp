/*
 * Both string() overloads bring the date and today into m_zone, and format() picks the wording
 * from the difference in calendar days. Locale formats and zone are read once, in the constructor,
 * so the shared formatter keeps those of its first use.
 */
#include "Foundation/RelativeDateFormatter.h"

#include <QCoreApplication>

RelativeDateFormatter::RelativeDateFormatter(const QLocale &locale)
    : m_locale(locale)
    , m_zone(QTimeZone::systemTimeZone())
    , m_timeFormat(locale.timeFormat(QLocale::ShortFormat))
    , m_dateFormat(locale.dateFormat(QLocale::ShortFormat))
{}

const RelativeDateFormatter &RelativeDateFormatter::shared()
{
    static const RelativeDateFormatter formatter;
    return formatter;
}

QString RelativeDateFormatter::string(const QDateTime &date, const QDateTime &now) const
{
    // The system zone is read once: converting through the C library's local time reads the zone files
    // again for every date.
    return format(date.toTimeZone(m_zone), now.toTimeZone(m_zone).date());
}

QString RelativeDateFormatter::string(double seconds) const
{
    // Multiplying before the cast keeps the milliseconds: 1.5 becomes 1500.
    return format(QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000.0), m_zone),
                  QDateTime::currentDateTimeUtc().toTimeZone(m_zone).date());
}

QString RelativeDateFormatter::format(const QDateTime &local, QDate today) const
{
    // Counts calendar days, not spans of 24 hours: 23:59 seen at 00:01 gives 1, "Yesterday". A
    // date of tomorrow gives -1 and falls through to the full date.
    const qint64 days = local.date().daysTo(today);
    const QString time = m_locale.toString(local.time(), m_timeFormat);
    if (days == 0)
        return QCoreApplication::translate("RelativeDateFormatter", "Today %1").arg(time);
    if (days == 1)
        return QCoreApplication::translate("RelativeDateFormatter", "Yesterday %1").arg(time);
    return m_locale.toString(local.date(), m_dateFormat) + QLatin1Char(' ') + time;
}
