#include "Widgets/Windows/DialogHook.h"

#include <QFileDialog>

namespace {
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
    dialog->setMimeTypeFilters(request.mimeTypes);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, answer](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            answer(files.first());
        else
            answer(std::nullopt);
    });
    dialog->open();
}
