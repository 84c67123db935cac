#include "Views/Bots/KSSelectImageView.h"

#include "Views/Bots/ImageSourceTile.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

KSSelectImageView::KSSelectImageView(QWidget *parent)
    : QWidget(parent)
    , m_close(new ContentButton(this))
    , m_photo(new ImageSourceTile(QStringLiteral("in_photo"), tr("Choose photo"), this))
    , m_system(new ImageSourceTile(QStringLiteral("in_system"), tr("System avatar"), this))
{
    setObjectName(QStringLiteral("selectImageView"));
    setFixedSize(360, 260);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 7, 0, 32);
    column->setSpacing(0);

    m_close->setObjectName(QStringLiteral("selectImageClose"));
    m_close->setToolTip(tr("Close"));
    m_close->setFixedSize(27, 27);
    auto *closeImage = new QHBoxLayout(m_close);
    closeImage->setContentsMargins(0, 0, 0, 0);
    closeImage->addWidget(new NamedImageLabel(QStringLiteral("x_alert"), QSize(20, 20), m_close), 0,
                          Qt::AlignCenter);
    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 0, 7, 0);
    closeRow->addStretch();
    closeRow->addWidget(m_close);
    column->addLayout(closeRow);
    connect(m_close, &QAbstractButton::clicked, this, &KSSelectImageView::closeRequested);

    // The title sits 10 points higher than the row would put it.
    auto *title = new QLabel(tr("Select an image"), this);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setContentsMargins(24, 0, 24, 0);
    NamedColor::setRole(title, QPalette::WindowText, QStringLiteral("mac-text-header"));
    column->addSpacing(-10);
    column->addWidget(title);

    auto *tiles = new QHBoxLayout;
    tiles->setContentsMargins(24, 10, 24, 0);
    tiles->setSpacing(16);
    m_photo->setObjectName(QStringLiteral("choosePhotoTile"));
    m_system->setObjectName(QStringLiteral("systemAvatarTile"));
    tiles->addWidget(m_photo);
    tiles->addWidget(m_system);
    column->addLayout(tiles);
    column->addStretch();
    connect(m_photo, &QAbstractButton::clicked, this, [this] { Q_EMIT choiceReported(0); });
    connect(m_system, &QAbstractButton::clicked, this, [this] { Q_EMIT choiceReported(1); });
}

QAbstractButton *KSSelectImageView::tile(int choice) const
{
    return choice == 0 ? m_photo : choice == 1 ? m_system : nullptr;
}

void KSSelectImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-btn")));
}

void KSSelectImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
