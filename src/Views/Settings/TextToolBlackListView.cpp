/*
 * Shows the model's application list in a scrolling panel whose height follows its content. The
 * constructor builds the frame once; rebuild() then discards and recreates all rows, first at
 * construction and again on each appBlackListChanged. A delete button only calls the model, so its
 * row disappears through that signal and not directly. Showing and hiding the view tell the model
 * when the list is on screen.
 */
#include "Views/Settings/TextToolBlackListView.h"

#include "Models/Settings/GeneralPageModel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#blackListPanel { background: @setting-ct-gp-bg-layer2; border: 1px solid @setting-ct-gp-bg-layer2;
                  border-radius: 14px; }
#blackListPanel QScrollArea, #blackListPanel QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
#blackListHeading { color: @mac-text-header; font-size: 14px; }
#blackListEmpty { color: @mac-text-light; font-size: 15px; }
#blackListName { color: @mac-text-header; font-size: 18px; }
#blackListDelete { background: transparent; border: none; padding: 4px; }
)";
} // namespace

TextToolBlackListView::TextToolBlackListView(GeneralPageModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_panel(new QWidget)
    , m_rows(new QVBoxLayout)
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 16);
    m_panel->setObjectName(QStringLiteral("blackListPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setMaximumHeight(maxHeight);
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    // The content takes the viewport's width, so each row's stretch can push its delete button to
    // the right edge and no horizontal bar is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    m_rows->setContentsMargins(16, 16, 16, 16);
    m_rows->setSpacing(16);
    // The rows' layout is created without a parent; from here the content widget owns it.
    content->setLayout(m_rows);
    scroll->setWidget(content);
    panelLayout->addWidget(scroll);
    outer->addWidget(m_panel);
    connect(&m_model, &GeneralPageModel::appBlackListChanged, this, &TextToolBlackListView::rebuild);
    rebuild();
}

void TextToolBlackListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Paired with listDisappear() in hideEvent(); the model can see many such pairs during the
    // view's life.
    m_model.listAppear();
}

void TextToolBlackListView::hideEvent(QHideEvent *event)
{
    m_model.listDisappear();
    QWidget::hideEvent(event);
}

void TextToolBlackListView::rebuild()
{
    // takeAt() hands the item over, and a layout item does not own its widget, so both are
    // deleted. The closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *heading = new QLabel(tr("Quick text tools are disabled for following apps"));
    heading->setObjectName(QStringLiteral("blackListHeading"));
    heading->setTextFormat(Qt::PlainText);
    m_rows->addWidget(heading);
    const QStringList &ids = m_model.appBlackList();
    if (ids.isEmpty()) {
        auto *empty = new QLabel(tr("You haven’t added any apps yet."));
        empty->setObjectName(QStringLiteral("blackListEmpty"));
        empty->setTextFormat(Qt::PlainText);
        m_rows->addWidget(empty, 0, Qt::AlignHCenter);
    }
    for (const QString &id : ids) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("blackListRow"));
        // The label shows only the display name, so the row carries the identifier itself.
        row->setProperty("bundleId", id);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(m_model.appName(id));
        name->setObjectName(QStringLiteral("blackListName"));
        // Without this, a name that looks like markup would be rendered as rich text.
        name->setTextFormat(Qt::PlainText);
        auto *opacity = new QGraphicsOpacityEffect(name); // the name at 80 %
        opacity->setOpacity(0.8);
        name->setGraphicsEffect(opacity);
        line->addWidget(name);
        line->addStretch();
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("blackListDelete"));
        remove->setIcon(NamedImage::icon(QStringLiteral("mac-shortcuts-delete")));
        remove->setIconSize(QSize(16, 16));
        remove->setCursor(Qt::PointingHandCursor);
        remove->setToolTip(tr("Remove"));
        // The identifier is captured by copy, because the loop variable refers into the model's
        // list, which a removal changes.
        connect(remove, &QToolButton::clicked, this, [this, id] { m_model.removeApp(id); });
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
    // As tall as the rows, up to the panel's limit. New rows show only on the next turn of the loop, so the
    // layout would not count them yet: their own sizes are added up.
    int height = m_rows->contentsMargins().top() + m_rows->contentsMargins().bottom();
    // With a heading 20 high and an empty-list label 22 high, this gives 32 + 20 + 16 + 22 = 90.
    // It must run before the stretch is added, since that item's widget() is null.
    for (int i = 0; i < m_rows->count(); ++i)
        height += m_rows->itemAt(i)->widget()->sizeHint().height() + (i > 0 ? m_rows->spacing() : 0);
    m_rows->addStretch();
    // The extra 2 matches the panel's border above and below: 90 becomes 92, while a sum of 600 is
    // held at 450 and the rest scrolls.
    m_panel->setFixedHeight(qMin(maxHeight, height + 2));
}
