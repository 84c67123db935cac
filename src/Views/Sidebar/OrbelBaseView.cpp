/*
 * Forms the outer shell of the side-bar panel: its outline, its size limits and its one child, the
 * bar view. The manager's signals drive the outline and the sizes, while the model's
 * contentChanged drives rebuild(). outline() serves both the window mask and the painted fill, so
 * the two stay the same shape.
 */
#include "Views/Sidebar/OrbelBaseView.h"

#include "App/AppContext.h"
#include "Models/Sidebar/OrbelBaseModel.h"
#include "Views/Sidebar/OrbelManager.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Modifiers/RoundedCorners.h"

#include <QPainter>
#include <QVBoxLayout>

OrbelBaseView::OrbelBaseView(const OrbelBarView::Environment &environment, QWidget *parent)
    : QWidget(parent)
    , m_environment(environment)
    , m_model(new OrbelBaseModel(environment.viewContext, environment.chat.context.orbelEnabled, this))
{
    setObjectName(QStringLiteral("OrbelBaseView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    OrbelManager &manager = environment.chat.manager;
    connect(&manager, &OrbelManager::cornersChanged, this, [this] {
        // New corners come without a resize, so the mask has to be cut again here as well as in
        // resizeEvent().
        setMask(QRegion(outline().toFillPolygon().toPolygon()));
        update();
    });
    connect(&manager, &OrbelManager::nomalSizeChanged, this, &OrbelBaseView::followSizes);
    followSizes();
    connect(m_model, &OrbelBaseModel::contentChanged, this, &OrbelBaseView::rebuild);
    rebuild();
}

OrbelBaseView::~OrbelBaseView() = default;

void OrbelBaseView::followSizes()
{
    const OrbelManager &manager = m_environment.chat.manager;
    // An empty largest size means no limit is known, and the maximum set before stays in force.
    setMinimumSize(manager.nomalSize().toSize());
    if (!manager.maxSize().isEmpty())
        setMaximumSize(manager.maxSize().toSize());
}

void OrbelBaseView::rebuild()
{
    // Switched off, another user or another group: the old root goes with its state and hot key.
    delete m_barView;
    // The guarded pointer is null after the deletion, so barView() gives null whenever the model
    // does not show the root.
    if (m_model->shows() == OrbelBaseModel::Shows::root) {
        m_barView = new OrbelBarView(m_model->user(), m_model->group(), m_environment, this);
        layout()->addWidget(m_barView);
    }
    update();
}

QPainterPath OrbelBaseView::outline() const
{
    // The manager keeps one radius per side, used at top and bottom: left 12 and right 0 give 12,
    // 0, 12, 0 for top left, top right, bottom left and bottom right.
    const OrbelManager::Corners corners = m_environment.chat.manager.corners();
    return RoundedCorners({corners.left, corners.right, corners.left, corners.right})
        .path(QRectF(rect()), false);
}

void OrbelBaseView::paintEvent(QPaintEvent *)
{
    if (m_model->shows() == OrbelBaseModel::Shows::nothing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), AppPalette::color(QStringLiteral("mac-stroke-light")));
}

void OrbelBaseView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A mask does not scale with its widget; kept from the old size, it would cut off the newly
    // gained area.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}
