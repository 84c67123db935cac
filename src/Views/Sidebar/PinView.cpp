/*
 * Draws the pin from PinViewModel's state and sends presses and hover back to it. Each changed()
 * from the model runs follow(), which, in the overhanging form, steers two animations. Their value
 * steps, like a resize, run place(), which turns the current values into a PinButton::Look and a
 * position. The embedded form has no animations and reads the pinned state directly. In the
 * overhanging form place() ends with shapeChanged(), so that the window's mask can keep up with
 * the moving button.
 */
#include "Views/Sidebar/PinView.h"

#include "Views/Sidebar/PinViewModel.h"
#include "Views/Sidebar/SideBarTip.h"
#include "Views/Sidebar/SpringEasing.h"
#include "Widgets/Popover/KSHoverMessgaeViewModeifer.h"
#include "Widgets/Style/EaseInOut.h"
#include "Widgets/Style/OnLookChange.h"

#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace {
// At rest the button's centre lies 100 left of the right edge and 26 below the bar's top; lifted, at the
// middle and 50 higher; pressed, 22 lower.
constexpr qreal restFromRight = 100;
constexpr qreal restBelowTop = 26;
constexpr qreal liftHeight = 50;
constexpr qreal pressDepth = 22;

KSParameter tipParameters()
{
    KSParameter p;
    p.id = QStringLiteral("pin_sidebar");
    p.space = 6;
    p.offset = QPointF(0, 0);
    p.alignment = KSParameter::Alignment::bottom;
    p.secondAlignment = KSParameter::SecondAlignment::middle;
    p.popType = KSParameter::PopType::tip;
    p.closeWhenOutsideWindowClick = true;
    p.closeWhenOutsideArea = false;
    p.isFliped = false;
    p.inwardContraction = QPointF(0, 0);
    return p;
}

// The end value 0 doubles as the first target that retarget() compares with, so a first follow()
// on a free pin starts nothing.
QVariantAnimation *animation(QObject *parent, const QEasingCurve &curve)
{
    auto *made = new QVariantAnimation(parent);
    made->setStartValue(0.0);
    made->setEndValue(0.0);
    made->setEasingCurve(curve);
    return made;
}

// Runs `run` from where it stands to `target` over `ms`, unless it is heading there already.
void retarget(QVariantAnimation *run, qreal target, int ms)
{
    // The model's changed() also fires for hover and width; without this check those would restart
    // a run halfway.
    if (run->endValue().toReal() == target)
        return;
    // Starting from the current value avoids a jump: a pin released at lift 0.4 goes from 0.4 to
    // 0, over the full `ms`.
    const qreal from =
        run->currentValue().isValid() ? run->currentValue().toReal() : run->endValue().toReal();
    run->stop();
    run->setStartValue(from);
    run->setEndValue(target);
    run->setDuration(std::max(1, ms));
    run->start();
}
} // namespace

PinView::PinView(PinViewModel &model, bool overhang, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_overhang(overhang)
    , m_button(new PinButton(this))
{
    setObjectName(QStringLiteral("PinView"));
    setAttribute(Qt::WA_TranslucentBackground);
    if (overhang) {
        // The pin window never takes the keyboard; the button is reached with the pointer.
        m_button->setFocusPolicy(Qt::NoFocus);
        // Both animations must exist before follow() at the end of the constructor, which uses
        // them without a test when `overhang` is set.
        m_lift = animation(this, easeInOutCurve());
        m_press = animation(this, SpringEasing::curve());
        connect(m_lift, &QVariantAnimation::valueChanged, this, &PinView::place);
        connect(m_press, &QVariantAnimation::valueChanged, this, &PinView::place);
    } else {
        setFixedSize(PinButton::side, PinButton::side);
        m_button->setFocusPolicy(Qt::StrongFocus);
    }
    // The tip's content is made later, by the modifier, so the model is held weakly. The inner
    // connection has the label as its context and ends with it.
    QPointer<PinViewModel> tipModel(&model);
    m_tip = new KSHoverMessgaeViewModeifer(m_button, tipParameters(), [tipModel] {
        QLabel *label = nullptr;
        QWidget *content = SideBarTip::make(tr("Pin sidebar"), &label);
        if (tipModel) {
            label->setVisible(tipModel->tipVisible());
            connect(tipModel, &PinViewModel::changed, label,
                    [tipModel, label] { label->setVisible(tipModel->tipVisible()); });
        }
        return content;
    });
    connect(m_button, &QAbstractButton::clicked, this, [this] { m_model.togglePin(); });
    connect(m_button, &PinButton::hoverChanged, this, [this](bool hover) { m_model.setOnHover(hover); });
    connect(&model, &PinViewModel::changed, this, &PinView::follow);
    OnLookChange::follow(this, [this] { m_button->update(); }); // the hover plate's colour
    follow();
}

void PinView::follow()
{
    if (m_overhang) {
        retarget(m_lift, m_model.isAnimating1() ? 1 : 0, m_model.animationMs());
        retarget(m_press, m_model.isAnimating2() ? 1 : 0, SpringEasing::durationMs);
    }
    place();
}

// For a 400-wide view the centre rests at (300, 78), as 52 + 26 = 78. At lift 1 it is at (200,
// 28), and at press 1 as well it is at (200, 50).
void PinView::place()
{
    PinButton::Look look;
    look.hoverBackground = m_model.showsHoverBackground();
    if (!m_overhang) {
        look.pinned = m_model.userNailed() ? 1 : 0;
        m_button->setLook(look);
        m_button->move(0, 0);
        return;
    }
    look.lift = m_lift->currentValue().isValid() ? m_lift->currentValue().toReal() : 0;
    look.press = m_press->currentValue().isValid() ? m_press->currentValue().toReal() : 0;
    // The image fades in step with the lift, so no third animation is needed.
    look.pinned = look.lift;
    m_button->setLook(look);
    const qreal w = width();
    const QPointF centre(w - restFromRight + look.lift * (restFromRight - w / 2),
                         PinViewModel::orbelHeight + restBelowTop - liftHeight * look.lift +
                             pressDepth * look.press);
    // Read after setLook(), because the button's extent depends on the look; an older size would
    // put the centre off.
    const int side = m_button->width();
    m_button->move(qRound(centre.x() - side / 2.0), qRound(centre.y() - side / 2.0));
    Q_EMIT shapeChanged();
}

QRegion PinView::shape() const
{
    return QRegion(m_button->geometry());
}

void PinView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The centre is measured from the right edge and the middle, so a new width moves the button.
    place();
}
