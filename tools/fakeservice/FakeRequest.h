#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

// One part of a multipart/form-data body.
struct FakeFormPart
{
    QString name;
    QString fileName;
    QByteArray type;
    QByteArray body;
};

// One HTTP request as the fake service received it. Header names are lower case.
struct FakeRequest
{
    QString method;
    QString path;
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    // The body as a JSON object, or an empty object when it is not one.
    QJsonObject jsonBody() const;
    // The parts of a multipart/form-data body; empty when it is none.
    QList<FakeFormPart> formParts() const;
    // "http://" and the Host header: where the fake serves what it keeps.
    QString ownAddress() const;
    QJsonObject toLogEntry() const;
};
