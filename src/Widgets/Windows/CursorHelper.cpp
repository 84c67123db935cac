/*
 * Supplies resize cursors made from named images and sets one cursor for the whole application.
 * Each getter passes an image name and a desktop shape to centeredImageCursor(), which uses the
 * shape when the image is missing. The application-wide cursor lives on Qt's stack of override
 * cursors.
 */
#include "Widgets/Windows/CursorHelper.h"

#include "Widgets/Style/NamedImage.h"
#include "Widgets/ViewKitLog.h"

#include <QGuiApplication>

// The four cursors are made on first use and kept for the whole run.

QCursor CursorHelper::centeredImageCursor(const QString &name, Qt::CursorShape fallback)
{
    const QPixmap image = NamedImage::pixmap(name);
    if (image.isNull()) {
        qCWarning(lcViewKit) << "cursor image" << name << "is missing; the desktop's cursor stands in";
        return QCursor(fallback);
    }
    // A negative hot spot is the image's centre.
    return QCursor(image, -1, -1);
}

const QCursor &CursorHelper::resizeLR()
{
    // The first call needs an existing QGuiApplication, as pixmaps and cursors do; this holds for
    // the other three getters too.
    static const QCursor *cursor =
        new QCursor(centeredImageCursor(QStringLiteral("cur_lr"), Qt::SizeHorCursor));
    return *cursor;
}

const QCursor &CursorHelper::resizeTB()
{
    static const QCursor *cursor =
        new QCursor(centeredImageCursor(QStringLiteral("cur_tb"), Qt::SizeVerCursor));
    return *cursor;
}

const QCursor &CursorHelper::resizeTL()
{
    static const QCursor *cursor =
        new QCursor(centeredImageCursor(QStringLiteral("cur_tl"), Qt::SizeFDiagCursor));
    return *cursor;
}

const QCursor &CursorHelper::resizeTR()
{
    static const QCursor *cursor =
        new QCursor(centeredImageCursor(QStringLiteral("cur_tr"), Qt::SizeBDiagCursor));
    return *cursor;
}

void CursorHelper::setInAllWindows(const QCursor &cursor)
{
    // setOverrideCursor() adds a stack entry at each call, so a repeated request for the cursor on
    // top is dropped and a single restore still removes it.
    const QCursor *current = QGuiApplication::overrideCursor();
    if (current && *current == cursor)
        return;
    QGuiApplication::setOverrideCursor(cursor);
}

void CursorHelper::restoreInAllWindows()
{
    // Takes off one entry, bringing back the cursor set before it; with an empty stack it does
    // nothing.
    QGuiApplication::restoreOverrideCursor();
}
