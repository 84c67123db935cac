#pragma once

#include <QCursor>
#include <QString>

// The program's resize cursors and a cursor that holds in every window until restored.
namespace CursorHelper {
// Made once from the images "cur_lr", "cur_tb", "cur_tl" and "cur_tr", hot spot in the centre. A missing
// image falls back to the desktop's resize cursor of the same direction.
const QCursor &resizeLR();
const QCursor &resizeTB();
const QCursor &resizeTL();
const QCursor &resizeTR();

// A cursor from the named image with its hot spot in the centre, or `fallback` (logged) when the image is
// missing.
QCursor centeredImageCursor(const QString &name, Qt::CursorShape fallback);

// Shows `cursor` over every window until restoreInAllWindows(); nothing when it is already the one shown.
void setInAllWindows(const QCursor &cursor);
// Undoes setInAllWindows.
void restoreInAllWindows();
} // namespace CursorHelper
