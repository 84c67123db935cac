/*
 * Shows the feedback pictures as a row of cells that scrolls sideways, rebuilt as a whole from the
 * model's keys each time the model reports a change. Clicks on retry and remove go to the model,
 * and what they change returns through rebuild. Adding a picture goes from the file dialog through
 * PictureFile::read to the model, or ends in pictureRefused with the reason.
 */
#include "Views/Settings/KSContactUploadImageView.h"

#include "Models/Settings/FeedbackImagesModel.h"
#include "Views/Settings/FeedbackImageTile.h"
#include "Widgets/Images/PictureFile.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/DialogHook.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace {
// The 7 points beyond the picture make room above and to the right for the remove button, which
// sticks out over the corner.
constexpr int cellSide = KSContactUploadImageView::imageSize + 7;
constexpr int closeSide = 16;

// These buttons carry no text, so `name` is set as the accessible name for screen readers.
QPushButton *imageButton(const QString &image, const QSize &size, const QString &name)
{
    auto *button = new QPushButton;
    button->setAccessibleName(name);
    button->setIcon(NamedImage::icon(image));
    button->setIconSize(size);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    PlainBorderlessButtonStyle::apply(button);
    return button;
}
} // namespace

KSContactUploadImageView::KSContactUploadImageView(FeedbackImagesModel &model, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_row(new QWidget)
    , m_cells(new QHBoxLayout(m_row))
{
    setFixedHeight(cellSide);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_cells->setContentsMargins(0, 0, 0, 0);
    m_cells->setSpacing(3);
    // This stretch keeps the cells to the left and stays the last item for good; rebuild counts on
    // it.
    m_cells->addStretch(1);
    setWidget(m_row);
    ThemedStyleSheet::apply(this, QStringLiteral("KSContactUploadImageView, KSContactUploadImageView > "
                                                 "#qt_scrollarea_viewport > QWidget { background: transparent; }"));
    connect(&m_model, &FeedbackImagesModel::changed, this, &KSContactUploadImageView::rebuild);
    rebuild();
}

// Deletes every cell and makes new ones, so a pointer to a tile or button must not be kept across
// a change of the model.
void KSContactUploadImageView::rebuild()
{
    // Read before the old button is deleted, so that a keyboard user does not lose their place
    // when the row is rebuilt.
    const bool addHadFocus = m_addTile && m_addTile->hasFocus();
    // Stops at one item to spare the trailing stretch. takeAt only detaches, so the cell and its
    // layout item are both deleted here; the tile and buttons go with the cell that owns them.
    while (m_cells->count() > 1) {
        QLayoutItem *item = m_cells->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The old button was deleted with its cell, and the new keys may not contain the add tile, in
    // which case this stays null.
    m_addTile = nullptr;
    int at = 0;
    for (const QString &key : m_model.tileKeys()) {
        // A key is either this marker or a picture's id. Inserting at `at` keeps the model's order
        // and leaves the stretch behind the cells.
        if (key == FeedbackImagesModel::addTileKey) {
            m_addTile = imageButton(QStringLiteral("feedback_open_image"), {imageSize, imageSize}, tr("Add a picture"));
            connect(m_addTile, &QPushButton::clicked, this, &KSContactUploadImageView::pickImage);
            auto *cell = new QWidget;
            cell->setFixedSize(cellSide, cellSide);
            m_addTile->setParent(cell);
            m_addTile->move(0, cellSide - imageSize);
            m_cells->insertWidget(at++, cell);
        } else {
            m_cells->insertWidget(at++, pictureCell(key));
        }
    }
    // Shown now, not on the layout's next turn, so the row never shows a frame without its tiles.
    for (QWidget *cell : m_row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        cell->show();
    if (addHadFocus && m_addTile)
        m_addTile->setFocus(Qt::OtherFocusReason);
}

// `imageId` must name a picture the model holds. The item is read only while the cell is built;
// the handlers keep the id, not the pointer, and the model looks the picture up again on a click.
QWidget *KSContactUploadImageView::pictureCell(const QString &imageId)
{
    const FeedbackImagesModel::ImageUploadItem *item = m_model.findImageItem(imageId);
    auto *cell = new QWidget;
    cell->setFixedSize(cellSide, cellSide);
    auto *tile = new FeedbackImageTile(item->image.value<QImage>(), cell);
    tile->move(0, cellSide - imageSize);
    tile->setState(item->isUploading, item->isError);
    connect(tile, &FeedbackImageTile::retryClicked, &m_model, [this, imageId] { m_model.uploadImageItem(imageId); });
    // On the tile's top-right corner.
    QPushButton *remove = imageButton(QStringLiteral("uplpadImageClose"), {closeSide, closeSide}, tr("Remove picture"));
    remove->setParent(cell);
    // The button's left edge is 11 points inside the picture's right edge, so with its 16 points
    // it sticks out by 5. Its top works out at y = 2 whatever imageSize is, and the picture starts
    // at y = 7, so it sticks out by 5 there too.
    remove->move(imageSize - 11, cellSide - (imageSize - 11) - closeSide);
    connect(remove, &QPushButton::clicked, &m_model, [this, imageId] { m_model.removeImageItem(imageId); });
    return cell;
}

void KSContactUploadImageView::pickImage()
{
    // When the model takes no more pictures the click ends here, before a dialog opens.
    if (!m_model.canPick())
        return;
    DialogHook::OpenFile request;
    request.window = window();
    request.directory = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    request.mimeTypes = PictureFile::mimeTypes();
    // The answer may come after this view has been destroyed; the guarded pointer is then null and
    // the choice is dropped, as it is when no path comes back.
    QPointer<KSContactUploadImageView> self(this);
    DialogHook::openFile(request, [self](const std::optional<QString> &path) {
        if (!self || !path)
            return;
        // Scaled down and encoded once, here: the row keeps a preview and the bytes it sends.
        const std::variant<PictureFile::Picture, QString> read = PictureFile::read(*path);
        // The result holds either the picture or the words of a refusal, so whatever is not a
        // picture is passed on as text for the user.
        if (const auto *picture = std::get_if<PictureFile::Picture>(&read))
            self->m_model.addPickedImage(QVariant::fromValue(picture->preview), picture->jpeg);
        else
            Q_EMIT self->pictureRefused(std::get<QString>(read));
    });
}
