#pragma once

#include <QJsonValue>
#include <QString>

// One row of the invitation records: whom the user invited, when, and whether they have signed in.
struct InvitationInfo
{
    QString value;             // e-mail, else phone, else nickname, else empty
    // The creation day, "yyyy-MM-dd" in local time; empty without a numeric time from 1970 to the end of 9999.
    QString time;
    bool registerType = false; // the status is exactly "Finished"

    // Missing or mistyped fields give an empty text or an unfinished row; the row is still made.
    static InvitationInfo fromJson(const QJsonValue &entry);

    // The text a row shows: an e-mail address masked, phone numbers and nicknames as they are.
    static QString maskedIfEmail(const QString &value);

    bool operator==(const InvitationInfo &) const = default;
};
