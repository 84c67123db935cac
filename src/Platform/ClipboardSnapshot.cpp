/*
 * Saves the clipboard by copying the bytes of each format, since the QMimeData that QClipboard
 * returns stays its own and lasts only until the contents change. A snapshot without data makes
 * restore() clear the clipboard.
 */
#include "Platform/ClipboardSnapshot.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {
const QString secretHint = QStringLiteral("x-kde-passwordManagerHint");
}

ClipboardSnapshot ClipboardSnapshot::take()
{
    ClipboardSnapshot snapshot;
    const QMimeData *now = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!now)
        return snapshot;
    snapshot.m_data = std::make_shared<QMimeData>();
    for (const QString &format : now->formats())
        snapshot.m_data->setData(format, now->data(format));
    return snapshot;
}

void ClipboardSnapshot::restore() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!m_data || m_data->formats().isEmpty()) {
        clipboard->clear(QClipboard::Clipboard);
        return;
    }
    // setMimeData() takes ownership, so it gets a new object and the snapshot can be restored
    // again.
    auto *copy = new QMimeData;
    for (const QString &format : m_data->formats())
        copy->setData(format, m_data->data(format));
    clipboard->setMimeData(copy, QClipboard::Clipboard);
}

std::optional<QString> ClipboardSnapshot::text()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // The hint is checked before the text is read out.
    if (!data || !data->hasText() || data->data(secretHint).trimmed() == "secret")
        return std::nullopt;
    return data->text();
}
