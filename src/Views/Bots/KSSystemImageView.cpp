#include "Views/Bots/KSSystemImageView.h"

#include "Views/Bots/SystemAvatarCell.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedColor.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace {
constexpr int gridWidth = 520; // 592 less 36 on each side
constexpr int spacing = 16;
} // namespace

QStringList KSSystemImageView::avatarNames()
{
    QStringList names;
    for (int n = 1; n <= 30; ++n)
        names.append(QStringLiteral("custom%1").arg(n));
    return names;
}

int KSSystemImageView::columnsFor(int cellWidth)
{
    return qMax(1, (gridWidth + spacing) / (qMax(1, cellWidth) + spacing));
}

KSSystemImageView::KSSystemImageView(const QString &selectName, int cellWidth, QWidget *parent)
    : QWidget(parent)
    , m_selectName(selectName)
    , m_close(new ContentButton(this))
    , m_scroll(new QScrollArea(this))
{
    setObjectName(QStringLiteral("systemImageView"));
    setFixedSize(592, 546);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 7, 0, 0);
    column->setSpacing(0);

    m_close->setObjectName(QStringLiteral("systemImageClose"));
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
    connect(m_close, &QAbstractButton::clicked, this, &KSSystemImageView::closeRequested);

    auto *title = new QLabel(tr("System avatar"), this);
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    title->setContentsMargins(40, 0, 40, 0);
    NamedColor::setRole(title, QPalette::WindowText, QStringLiteral("mac-text-header"));
    column->addWidget(title);

    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("systemImageGrid"));
    auto *cells = new QGridLayout(grid);
    cells->setContentsMargins(0, spacing, 0, spacing);
    cells->setHorizontalSpacing(spacing);
    cells->setVerticalSpacing(spacing);
    const int columns = columnsFor(cellWidth);
    const QStringList names = avatarNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *cell = new SystemAvatarCell(names[i], cellWidth, grid);
        cell->setChosen(names[i] == m_selectName);
        cells->addWidget(cell, i / columns, i % columns, Qt::AlignCenter);
        connect(cell, &QAbstractButton::clicked, this, [this, name = names[i]] {
            setSelectName(name);
            Q_EMIT selectNameChanged(name);
            Q_EMIT closeRequested();
        });
        m_cells.append(cell);
    }
    m_scroll->setObjectName(QStringLiteral("systemImageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The sheet's own colour shows through the scroll area, its viewport and the grid.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, "
                                           "QWidget#systemImageGrid { background: transparent; }"));
    m_scroll->setWidget(grid);
    auto *gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(36, 0, 36, 0);
    gridRow->addWidget(m_scroll);
    column->addLayout(gridRow, 1);
}

void KSSystemImageView::setSelectName(const QString &name)
{
    m_selectName = name;
    for (QAbstractButton *button : std::as_const(m_cells)) {
        auto *cell = static_cast<SystemAvatarCell *>(button);
        cell->setChosen(cell->name() == name);
    }
}

void KSSystemImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(sheet, AppPalette::color(QStringLiteral("mac-btn")));
}

void KSSystemImageView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
