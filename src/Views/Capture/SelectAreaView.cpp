#include "Views/Capture/SelectAreaView.h"

#include "Views/Capture/CaptureWindowFlags.h"
#include "Views/Capture/SOShading.h"
#include "Widgets/Images/SOAnimatedMaskShape.h"
#include "Widgets/Style/AppPalette.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace {
// The X server refuses a grab until the window is viewable: tried again every 10 ms, for up to a second.
constexpr int grabRetryMs = 10;
constexpr int grabAttempts = 100;

QList<SelectAreaModel::Capture> capturesOf(const QList<SOScreenData> &screens)
{
    QList<SelectAreaModel::Capture> captures;
    for (const SOScreenData &screen : screens)
        captures.append({screen.frame, screen.bitmap.size()});
    return captures;
}
} // namespace

SelectAreaView::SelectAreaView(const QList<SOScreenData> &screens, Links links)
    : m_screens(screens)
    , m_grabRetry(new QTimer(this))
{
    setObjectName(QLatin1String(windowIdentifier));
    CaptureWindowFlags::apply(this);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_grabRetry->setInterval(grabRetryMs);
    connect(m_grabRetry, &QTimer::timeout, this, &SelectAreaView::holdInput);

    SelectAreaModel::Surroundings surroundings;
    if (CaptureWindowFlags::fullScreen()) {
        // A Wayland desktop tells a program where the pointer is only over its own windows, and places
        // them itself: the selection stays on the screen it opened on.
        surroundings.pointer = [start = QCursor::pos()] { return start; };
    } else {
        surroundings.pointer = [] { return QCursor::pos(); };
    }
    surroundings.moveWindow = [this](const QRect &frame) { setGeometry(frame); };
    surroundings.closeWindows = [this] {
        close();
        SOShading::closeWindows();
    };
    surroundings.clearProhibition = links.clearProhibition;
    surroundings.deliver = [this, deliver = links.deliver](AIDataContact *contact, int capture,
                                                           const QRect &pixels, bool fromSideBar) {
        deliver(contact, m_screens.at(capture).bitmap.copy(pixels), fromSideBar);
    };
    m_model = std::make_unique<SelectAreaModel>(capturesOf(screens), std::move(surroundings));
    setGeometry(m_model->screenFrame());
    connect(m_model.get(), &SelectAreaModel::areaFrameChanged, this, qOverload<>(&QWidget::update));
    connect(m_model.get(), &SelectAreaModel::stateChanged, this, qOverload<>(&QWidget::update));
    connect(m_model.get(), &SelectAreaModel::screenFrameChanged, this, qOverload<>(&QWidget::update));
}

SelectAreaView::~SelectAreaView() = default;

SelectAreaView *SelectAreaView::showWindow(const QList<SOScreenData> &screens, AIDataContact *contact,
                                           ContentInViewType viewType, Links links)
{
    if (SelectAreaView *old = findWindow())
        old->close();
    auto *view = new SelectAreaView(screens, std::move(links));
    view->model().setContact(contact);
    view->model().setViewType(viewType);
    CaptureWindowFlags::show(view, view->model().screenFrame());
    view->raise();
    return view;
}

SelectAreaView *SelectAreaView::findWindow()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *view = qobject_cast<SelectAreaView *>(window); view && view->isVisible())
            return view;
    }
    return nullptr;
}

void SelectAreaView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_grabAttempts = 0;
    m_grabRetry->start();
}

void SelectAreaView::holdInput()
{
    QWindow *window = windowHandle();
    // A Wayland desktop grants no grabs (and through XWayland the program makes no X11 call): its
    // full-screen window has the keyboard once it is active.
    const bool wayland = CaptureWindowFlags::fullScreen();
    const bool held = window && window->isExposed() &&
                      (wayland || (window->setKeyboardGrabEnabled(true) && window->setMouseGrabEnabled(true)));
    if (held) {
        m_grabRetry->stop();
        m_holdsInput = true;
        // Qt's own record of the grab: key and pointer events go to this widget.
        grabKeyboard();
        if (!wayland)
            grabMouse();
        activateWindow();
        return;
    }
    if (++m_grabAttempts >= grabAttempts) {
        // Without the keyboard Esc could not end the selection: nothing is left on the screen.
        m_grabRetry->stop();
        qWarning("the area selection could not take the keyboard and the pointer; closed");
        m_model->cancel();
    }
}

void SelectAreaView::closeEvent(QCloseEvent *event)
{
    m_grabRetry->stop();
    releaseKeyboard();
    releaseMouse();
    QWidget::closeEvent(event);
    m_model->windowClosed();
}

void SelectAreaView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int covered = m_model->coveredCapture();
    if (covered >= 0)
        painter.drawPixmap(rect(), m_screens.at(covered).image);
    else
        painter.fillRect(rect(), Qt::black);

    const QRectF area = m_model->areaFrame();
    painter.fillPath(SOAnimatedMaskShape{QRectF(rect()), area}.path(),
                     AppPalette::color(QStringLiteral("area-dimming")));
    if (m_model->state() != AreaState::drawing)
        return;

    const QColor outline = AppPalette::color(QStringLiteral("mac-main-default"));
    // The outline lies on whole pixels: antialiased, a 1-point line on a whole point would be spread over
    // two half-lit rows on a usual screen.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    painter.setBrush(AppPalette::color(QStringLiteral("area-handle")));
    const qreal half = handleSide / 2;
    for (const QPointF &corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        painter.drawRoundedRect(QRectF(corner - QPointF(half, half), QSizeF(handleSide, handleSide)), 3, 3);
}

void SelectAreaView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_dragging = false;
    m_start = event->position();
}

void SelectAreaView::mouseMoveEvent(QMouseEvent *event)
{
    // The widget's own coordinates follow the window when the model moves it to another screen.
    m_model->pointerMoved();
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    if (!m_dragging && QLineF(m_start, event->position()).length() < minimumDrag)
        return;
    m_dragging = true;
    m_model->drawArea(m_start, event->position(), false);
}

void SelectAreaView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A click without a drag does nothing.
    if (!m_dragging)
        return;
    m_dragging = false;
    m_model->drawArea(m_start, event->position(), true);
}

void SelectAreaView::keyPressEvent(QKeyEvent *event)
{
    if (!m_model->keyDown(event->key()))
        QWidget::keyPressEvent(event);
}
