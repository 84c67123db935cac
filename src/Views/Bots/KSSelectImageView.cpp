/*
 * Offers two image sources as tiles side by side and turns a click into a numbered signal. The
 * constructor builds the row inside the column provided by AvatarSheet. It stores nothing about
 * the choice, so the host has to act on the signal.
 */
#include "Views/Bots/KSSelectImageView.h"

#include "Views/Bots/ImageSourceTile.h"

#include <QBoxLayout>

KSSelectImageView::KSSelectImageView(QWidget *parent)
    // The title sits 10 points higher than the row would put it.
    : AvatarSheet(QStringLiteral("selectImage"), {tr("Select an image"), 24, 10}, parent)
    , m_photo(new ImageSourceTile(QStringLiteral("in_photo"), tr("Choose photo"), this))
    , m_system(new ImageSourceTile(QStringLiteral("in_system"), tr("System avatar"), this))
{
    setFixedSize(360, 260);
    column()->setContentsMargins(0, 7, 0, 32);

    auto *tiles = new QHBoxLayout;
    tiles->setContentsMargins(24, 10, 24, 0);
    tiles->setSpacing(16);
    m_photo->setObjectName(QStringLiteral("choosePhotoTile"));
    m_system->setObjectName(QStringLiteral("systemAvatarTile"));
    tiles->addWidget(m_photo);
    tiles->addWidget(m_system);
    column()->addLayout(tiles);
    column()->addStretch();
    // These numbers must stay in step with tile(), which maps 0 and 1 back to the same buttons.
    connect(m_photo, &QAbstractButton::clicked, this, [this] { Q_EMIT choiceReported(0); });
    connect(m_system, &QAbstractButton::clicked, this, [this] { Q_EMIT choiceReported(1); });
}

// Null for a number other than 0 or 1.
QAbstractButton *KSSelectImageView::tile(int choice) const
{
    return choice == 0 ? m_photo : choice == 1 ? m_system : nullptr;
}
