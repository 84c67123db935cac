/*
 * Shows the image attached to a contact and lets the user upload it again, remove it or send it at
 * once. The constructor builds the thumbnail, two action buttons and a separator line, wires the
 * buttons and ends in refresh(), which each propertyChanged signal of the contact runs again.
 * refresh() derives the spinner, retry and action states from the contact's image id and the
 * shared ContactAttachments, then has loadThumbnail() fetch the picture from the cache or the
 * provider. The quick actions go through sendImageQuickAction(), which clears the attachment only
 * after ChatActions has accepted the image.
 */
#include "Views/Chat/Input/InputUploadImage.h"

#include "Foundation/Log/DebugLine.h"
#include "Core/Chat/ChatActions.h"
#include "Core/Chat/ContactAttachments.h"
#include "Store/Entities/AIDataChatPeople.h"
#include "Store/Entities/AIDataChatSession.h"
#include "Store/Entities/AIDataContact.h"
#include "Views/Chat/Image/ImageQuickActionButton.h"
#include "Views/Chat/Input/InputUploadThumbnail.h"
#include "Models/Chat/KSChatInputViewModel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "WebPage/ImageCache.h"
#include "WebPage/Transcript/KSThumbImageProvider.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Points of the view's layout.
constexpr int rowHeight = 71;
constexpr int sidePadding = 16;
constexpr int bottomPadding = 4;
constexpr int rowSpacing = 8;
constexpr int actionSpacing = 8;
constexpr int trailingSpace = 10;
// The remove button's centre, from the thumbnail's centre: on its top trailing corner.
constexpr QPoint removeOffset(26, -26);

// Kept untranslated: QT_TRANSLATE_NOOP only marks the strings, and tr() looks them up at run time.
// The same key serves as button title and as the text that is sent, so the two agree.
const char *extractTextKey = QT_TRANSLATE_NOOP("InputUploadImage", "Extract text from image");
const char *describeKey = QT_TRANSLATE_NOOP("InputUploadImage", "Describe the image");
} // namespace

InputUploadImage::InputUploadImage(AIDataChatSession *session, AIDataContact *contact,
                                   ChatActions *chatActions, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_contact(contact)
    , m_actions(chatActions)
    , m_box(new InputUploadThumbnail)
    , m_remove(new QPushButton(this))
    , m_extract(new ImageQuickActionButton(tr(extractTextKey)))
    , m_describe(new ImageQuickActionButton(tr(describeKey)))
{
    setObjectName(QStringLiteral("InputUploadImage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(sidePadding, 0, sidePadding, bottomPadding);
    column->setSpacing(0);

    auto *row = new QHBoxLayout;
    row->setSpacing(rowSpacing);
    row->addWidget(m_box, 0, Qt::AlignVCenter);
    auto *actions = new QVBoxLayout;
    actions->setSpacing(actionSpacing);
    actions->addWidget(m_extract, 0, Qt::AlignLeft);
    actions->addWidget(m_describe, 0, Qt::AlignLeft);
    row->addLayout(actions);
    row->addSpacing(trailingSpace);
    row->addStretch(1);
    // The row gets a widget of its own because a layout cannot be given a fixed height.
    auto *rowWidget = new QWidget;
    rowWidget->setFixedHeight(rowHeight);
    rowWidget->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rowWidget);

    auto *separator = new QFrame;
    separator->setObjectName(QStringLiteral("separator"));
    separator->setFixedHeight(1);
    ThemedStyleSheet::apply(separator,
                            QStringLiteral("QFrame#separator { background: @mac-stroke-1; border: none; }"));
    column->addWidget(separator);

    // The remove button lies over the thumbnail's corner, outside the layout.
    m_remove->setObjectName(QStringLiteral("remove"));
    m_remove->setAccessibleName(tr("Remove the image"));
    m_remove->setIcon(NamedImage::icon(QStringLiteral("uplpadImageClose")));
    m_remove->setIconSize(NamedImage::size(QStringLiteral("uplpadImageClose")));
    m_remove->setFixedSize(m_remove->iconSize());
    m_remove->setCursor(Qt::PointingHandCursor);
    PlainBorderlessButtonStyle::apply(m_remove);
    // No layout moves the remove button, so without this filter it would stay behind when the box
    // moves or is resized.
    m_box->installEventFilter(this);

    connect(m_remove, &QPushButton::clicked, this, &InputUploadImage::removeAttachedImage);
    // Refreshes right after asking for the upload, so the spinner can replace the retry button
    // without waiting for a property change of the contact.
    connect(m_box->retryButton(), &QPushButton::clicked, this, [this] {
        ContactAttachments::shared().uploadRecentChatImage(m_contact);
        refresh();
    });
    // The two actions differ in the text they send and in forceOcr: true here, no value for the
    // description.
    connect(m_extract, &QAbstractButton::clicked, this,
            [this] { sendImageQuickAction(extractTextKey, true); });
    connect(m_describe, &QAbstractButton::clicked, this,
            [this] { sendImageQuickAction(describeKey, std::nullopt); });
    if (m_contact)
        connect(m_contact, &ManagedObject::propertyChanged, this, &InputUploadImage::refresh);
    refresh();
}

bool InputUploadImage::shouldShow(const AIDataContact *contact)
{
    return KSChatInputViewModel::hasAttachedImage(contact);
}

void InputUploadImage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as a minimised window being restored;
    // it must neither restart the upload nor drop the prompt.
    if (event->spontaneous())
        return;
    // Coming on screen restarts an upload that did not finish (one still running is left alone), and the
    // image replaces a chosen prompt.
    if (!ContactAttachments::shared().isUploading(m_contact))
        ContactAttachments::shared().uploadRecentChatImage(m_contact);
    if (m_contact)
        m_contact->setAiprompt(nullptr);
    // With the key forgotten, refresh() looks the thumbnail up again even for the same image;
    // otherwise loadThumbnail() would return early.
    m_thumbnailKey.clear();
    refresh();
}

bool InputUploadImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeRemoveButton();
    // The event is only observed: the base class returns false, so the box still handles its own
    // move or resize.
    return QWidget::eventFilter(watched, event);
}

void InputUploadImage::placeRemoveButton()
{
    // QRect::center() rounds down, hence the extra point: for the 56-point box it gives (27, 27),
    // corrected to (28, 28). With removeOffset added, the button's centre lies at (54, 2) from the
    // box's top left corner.
    const QPoint centre = m_box->mapTo(this, m_box->rect().center() + QPoint(1, 1)) + removeOffset;
    m_remove->move(centre - QPoint(m_remove->width() / 2, m_remove->height() / 2));
    // The button was created before the row widget joined this view, so without raise() the row
    // would be stacked over it.
    m_remove->raise();
}

void InputUploadImage::refresh()
{
    const bool hasId = m_contact && !m_contact->recentChatImageId().isEmpty();
    const bool uploading = m_contact && ContactAttachments::shared().isUploading(m_contact);
    // Without an id exactly one of the two shows: the spinner during an upload, the retry button
    // otherwise. With an id both are hidden. A null contact counts as no id and no upload.
    m_box->spinner()->setVisible(!hasId && uploading);
    m_box->retryButton()->setVisible(!hasId && !uploading);
    // An id alone is not enough: while an upload is running the actions stay disabled even if an
    // id is stored.
    m_extract->setEnabled(hasId && !uploading);
    m_describe->setEnabled(hasId && !uploading);
    loadThumbnail();
}

void InputUploadImage::loadThumbnail()
{
    if (!m_contact)
        return;
    const KSThumbImageProvider provider(m_contact);
    const QString key = provider.cacheKey();
    // refresh() runs for changes of unrelated properties too; an unchanged key ends here, without
    // touching the cache or the picture.
    if (key == m_thumbnailKey)
        return;
    // Set before the data arrives, so that further refreshes do not ask for the same picture twice
    // and the callback can tell whether it is still wanted. After a failed request the key stays,
    // and a new attempt needs another key or the reset in showEvent().
    m_thumbnailKey = key;
    // The cache first; the provider only on a miss, and what it makes is kept under its key.
    const QByteArray cached = ImageCache::shared().data(key);
    if (!cached.isEmpty()) {
        m_box->setImage(QImage::fromData(cached));
        return;
    }
    // Clears the previous picture, so it does not stand for the new image while that one is being
    // made.
    m_box->setImage(QImage());
    provider.data(this, [this, key](const KSThumbImageProvider::Result &result) {
        const QByteArray *png = std::get_if<QByteArray>(&result);
        // A result without bytes leaves the ground alone. One whose key is no longer current,
        // because the image changed in the meantime, is dropped: neither stored nor shown.
        if (!png || key != m_thumbnailKey)
            return;
        ImageCache::shared().store(key, *png);
        m_box->setImage(QImage::fromData(*png));
    });
}

void InputUploadImage::removeAttachedImage()
{
    ContactAttachments::shared().clearRecentChatImage(m_contact);
}

// The checks go from contact to image, bot and actions, and each failure returns before anything
// is changed. The removal has to stay last, after the send was accepted.
void InputUploadImage::sendImageQuickAction(const char *titleKey, std::optional<bool> forceOcr)
{
    if (!m_contact)
        return;
    const QString text = tr(titleKey);
    const QString id = m_contact->recentChatImageId();
    const QString url = m_contact->recentChatImageUrl();
    if (id.isEmpty() || url.isEmpty()) {
        DebugLine::print(QStringLiteral("No valid image"));
        return;
    }
    AIDataChatPeople *bot = m_contact->defaultRobot();
    // Nothing is sent in these cases, so the user's image stays for another try.
    if (!bot) {
        DebugLine::print(QStringLiteral("No valid robot"));
        return;
    }
    // m_actions is a QPointer and turns null by itself when its object is destroyed, so it is
    // tested at each use.
    if (!m_actions || !m_actions->runImageQuickAction(m_session, bot, text, id, url, forceOcr)) {
        DebugLine::print(QStringLiteral("No chat engine or session to send the image in"));
        return;
    }
    removeAttachedImage();
}
