#include "Widgets/Windows/DialogHook.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMimeDatabase>

namespace {
// One filter per type, after one for all of them together: the dialog shows its first filter, and a
// picker for pictures would otherwise show JPEG files alone.
QStringList nameFilters(const QStringList &mimeTypes)
{
    QMimeDatabase database;
    QStringList filters;
    QStringList patterns;
    for (const QString &name : mimeTypes) {
        const QMimeType type = database.mimeTypeForName(name);
        if (!type.isValid())
            continue;
        filters.append(type.filterString());
        patterns.append(type.globPatterns());
    }
    if (filters.size() > 1) {
        patterns.removeDuplicates();
        filters.prepend(QCoreApplication::translate("DialogHook", "All supported files (%1)")
                            .arg(patterns.join(QLatin1Char(' '))));
    }
    return filters;
}

DialogHook::OpenFileHook &openFileHook()
{
    static DialogHook::OpenFileHook hook;
    return hook;
}
} // namespace

void DialogHook::setOpenFileHook(OpenFileHook hook)
{
    openFileHook() = std::move(hook);
}

void DialogHook::openFile(const OpenFile &request, const OpenFileAnswer &answer)
{
    if (openFileHook()) {
        openFileHook()(request, answer);
        return;
    }
    auto *dialog = new QFileDialog(request.window, QString(), request.directory);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // Files only: no folder is made or renamed from the picker.
    dialog->setOption(QFileDialog::ReadOnly);
    dialog->setNameFilters(nameFilters(request.mimeTypes));
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(files.first());
        else
            answer(std::nullopt);
    });
    dialog->open();
}
