#pragma once

#include <QJsonObject>
#include <QString>

// The one answer of the quick-ask page ("updateResultMessage"). Empty `id`, `createAt` and `errorType`
// leave out "id", "createAt" and "errorAction" respectively.
struct QuickAskMessage
{
    QString content;
    QString id;
    bool isError = false;
    QString errorType;
    QString errorAction; // caption of the error's action, sent under the key `errorType`
    bool isProcessing = false;
    bool isLoading = false;
    QString createAt;

    QJsonObject toJson() const;
};
