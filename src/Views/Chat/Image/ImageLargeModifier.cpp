/*
 * Listens for the notice that an image is too large and answers it with a modal card over the
 * input's window. A notice for this input's place calls setShow(true), which builds the sheet; the
 * sheet's finished signal calls setShow(false), which discards it. m_shown guards both directions,
 * so a repeated notice neither stacks a second card nor sends showChanged again.
 */
#include "Views/Chat/Image/ImageLargeModifier.h"

#include "Foundation/NotificationCenter.h"
#include "Core/Chat/ContactAttachments.h"
#include "Views/Chat/Image/LargeImageAlertVeiw.h"
#include "Widgets/Style/CornerRadiusStyle.h"

#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr qreal cardRadius = 12;
}

ImageLargeModifier *ImageLargeModifier::apply(QWidget *content, ContentInViewType viewType)
{
    return new ImageLargeModifier(content, viewType);
}

ImageLargeModifier::ImageLargeModifier(QWidget *content, ContentInViewType viewType)
    : QObject(content)
    , m_content(content)
    , m_viewType(viewType)
{
    connect(&NotificationCenter::shared(), &NotificationCenter::posted, this,
            [this](const QString &name, const QVariant &object) {
                if (name == ContactAttachments::imageLargeNotificationName() &&
                    ContentInView::fromNotificationObject(object) == m_viewType)
                    setShow(true);
            });
}

// The sheet is a child of the window, so deleting the content alone would leave it up.
ImageLargeModifier::~ImageLargeModifier()
{
    delete m_sheet; // an input that goes takes its card along
}

void ImageLargeModifier::setShow(bool show)
{
    if (show == m_shown)
        return;
    m_shown = show;
    // Hiding uses deleteLater because it can run inside the sheet's own finished signal, where an
    // immediate delete would destroy the sender.
    if (show)
        present();
    else if (m_sheet)
        m_sheet->deleteLater();
    Q_EMIT showChanged(show);
}

void ImageLargeModifier::present()
{
    QWidget *window = m_content->window();
    auto *sheet = new QDialog(window, Qt::Dialog | Qt::FramelessWindowHint);
    sheet->setObjectName(QStringLiteral("ImageLargeSheet"));
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *alert = new LargeImageAlertVeiw;
    layout->addWidget(alert);
    CornerRadiusStyle::apply(sheet, {cardRadius, cardRadius, cardRadius, cardRadius});
    // "OK", the close button, Escape: every way out only hides the card.
    connect(alert, &LargeImageAlertVeiw::closeRequested, sheet, &QDialog::reject);
    connect(sheet, &QDialog::finished, this, [this] { setShow(false); });
    m_sheet = sheet;
    m_alert = alert;

    // The size must be settled before the move uses it: a 300 by 200 card goes 150 left of and 100
    // above the window's centre.
    sheet->adjustSize();
    const QRect over = window->frameGeometry();
    sheet->move(over.center() - QPoint(sheet->width() / 2, sheet->height() / 2));
    alert->okButton()->setDefault(true);
    alert->okButton()->setFocus();
    sheet->open();
}
