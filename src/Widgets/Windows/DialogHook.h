#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// Where the program's dialogs open: a window-modal dialog on the given window, or, while a test has
// installed a hook, the hook's answer in its place, so no test waits on a dialog.
class DialogHook
{
public:
    // A one-file open picker.
    struct OpenFile
    {
        QPointer<QWidget> window;
        QString directory;
        // The kinds of file offered; with more than one, a filter for all of them together comes first.
        QStringList mimeTypes;
    };
    // The chosen file's path, or none when the picker was cancelled.
    using OpenFileAnswer = std::function<void(const std::optional<QString> &path)>;
    using OpenFileHook = std::function<void(const OpenFile &request, const OpenFileAnswer &answer)>;

    // Shows the picker without blocking; `answer` runs once, when it closes.
    static void openFile(const OpenFile &request, const OpenFileAnswer &answer);
    // An empty hook brings the real dialogs back.
    static void setOpenFileHook(OpenFileHook hook);
};
