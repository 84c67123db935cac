/*
 * Asks for an image file, decodes it and passes it to the contact's recent chat images. The work
 * runs in stages: the picker's callback reads the file, then a queued call attaches the result.
 * Both the early return and the callback lift the ban on closing the side bar, so a new exit path
 * must do the same.
 */
#include "Views/Chat/Image/OpenImagePanel.h"

#include "Core/Chat/ContactAttachments.h"
#include "App/AppContext.h"
#include "App/Links/ShellManagers.h"
#include "Store/Entities/AIDataContact.h"
#include "Views/Chat/Image/AttachedImageSource.h"
#include "Widgets/Windows/DialogHook.h"
#include "Widgets/Images/DroppedImage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

QString imagePanelDirectory()
{
    // A Desktop path that is reported but is not an existing folder also falls back to home.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return !desktop.isEmpty() && QFileInfo(desktop).isDir() ? desktop : QDir::homePath();
}

void openImagePanel(QWidget *window, AIDataContact *contact, ContentInViewType viewType)
{
    if (!window || !contact) {
        // The caller may have kept the side bar open for the picker.
        AppContext::shared().managers().setProhibitionClose(false);
        return;
    }
    const DialogHook::OpenFile request{
        window, imagePanelDirectory(), {QStringLiteral("image/jpeg"), QStringLiteral("image/png")}};
    // The contact may be deleted while the picker is open or before the queued call runs, so it is
    // tested only at the moment of use.
    const QPointer<AIDataContact> target(contact);
    DialogHook::openFile(request, [target, viewType](const std::optional<QString> &path) {
        if (const std::optional<QImage> image = path ? DroppedImage::readImageFile(*path) : std::nullopt) {
            // The image is copied into the queued call because the local one ends with this
            // callback. Being queued, the attachment happens after the side bar has been released
            // below.
            QMetaObject::invokeMethod(
                qApp,
                [target, viewType, picked = *image] {
                    if (target)
                        ContactAttachments::shared().attachRecentChatImage(
                            target, AttachedImageSource::from(picked), ContentInView::isSideBar(viewType));
                },
                Qt::QueuedConnection);
        }
        AppContext::shared().managers().setProhibitionClose(false);
    });
}
