#pragma once

#include <QMimeData>

#include <memory>
#include <optional>

// Every MIME type of the clipboard at one moment, to put back after a copy the program made for itself.
// Main thread (QClipboard lives there).
class ClipboardSnapshot
{
public:
    // The clipboard as it is now.
    static ClipboardSnapshot take();
    // Puts every saved type back; a clipboard that held nothing ends empty.
    void restore() const;

    // The clipboard's plain text; none when it has none or the owner marks it secret
    // (x-kde-passwordManagerHint = secret).
    static std::optional<QString> text();

private:
    std::shared_ptr<QMimeData> m_data;
};
