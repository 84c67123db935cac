#include "Models/Capture/SelectAreaModel.h"

#include "Models/Capture/AreaCrop.h"
#include "Store/Entities/AIDataContact.h"

#include <QTimer>

namespace {
QRect captureFrameAt(const QList<SelectAreaModel::Capture> &captures, const QPoint &point)
{
    for (const SelectAreaModel::Capture &capture : captures) {
        if (capture.frame.contains(point))
            return capture.frame;
    }
    return {};
}
} // namespace

SelectAreaModel::SelectAreaModel(QList<Capture> captures, Surroundings surroundings, QObject *parent)
    : QObject(parent)
    , m_captures(std::move(captures))
    , m_surroundings(std::move(surroundings))
{
    m_screenFrame = captureFrameAt(m_captures, m_surroundings.pointer());
    // The pointer on a screen without a capture: the selection still shows, on the first captured screen.
    if (m_screenFrame.isEmpty() && !m_captures.isEmpty())
        m_screenFrame = m_captures.constFirst().frame;
    QTimer::singleShot(0, this, &SelectAreaModel::pointerMoved);
}

void SelectAreaModel::setContact(AIDataContact *contact)
{
    m_contact = contact;
}

AIDataContact *SelectAreaModel::contact() const
{
    return m_contact;
}

int SelectAreaModel::coveredCapture() const
{
    for (int i = 0; i < m_captures.size(); ++i) {
        if (!m_screenFrame.isEmpty() && m_captures.at(i).frame == m_screenFrame)
            return i;
    }
    return -1;
}

void SelectAreaModel::pointerMoved()
{
    if (m_ended)
        return;
    const QPoint global = m_surroundings.pointer();
    const QPoint local = global - m_screenFrame.topLeft();
    if (local == m_currentMousePoint)
        return;
    m_currentMousePoint = local;
    if (m_state != AreaState::none)
        return;
    // Only captured screens: elsewhere there is no frozen picture to select from.
    const QRect frame = captureFrameAt(m_captures, global);
    if (frame.isEmpty() || frame == m_screenFrame)
        return;
    m_screenFrame = frame;
    m_surroundings.moveWindow(frame);
    Q_EMIT screenFrameChanged();
}

bool SelectAreaModel::keyDown(int key)
{
    if (m_ended)
        return false;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_state == AreaState::none)
        return true;
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    return false;
}

void SelectAreaModel::drawArea(const QPointF &start, const QPointF &current, bool ended)
{
    if (m_ended)
        return;
    if (m_state == AreaState::none) {
        m_state = AreaState::drawing;
        Q_EMIT stateChanged();
    }
    const QRectF area = QRectF(start, current).normalized();
    if (area != m_areaFrame) {
        m_areaFrame = area;
        Q_EMIT areaFrameChanged();
    }
    if (ended)
        finishSelection();
}

void SelectAreaModel::finishSelection()
{
    // The cut comes from the screen the rectangle was drawn on, wherever the pointer ended.
    const int covered = coveredCapture();
    if (covered < 0)
        return;
    const Capture &capture = m_captures.at(covered);
    const QRect pixels = AreaCrop::pixelRect(m_areaFrame, capture.frame.size(), capture.pixelSize);
    // Nothing to cut (no width or height, or wholly off the screen): the rectangle stays, a new drag
    // replaces it, Esc ends.
    if (pixels.isEmpty())
        return;
    if (m_contact)
        m_surroundings.deliver(m_contact, covered, pixels, ContentInView::isSideBar(m_viewType));
    end();
}

void SelectAreaModel::cancel()
{
    end();
}

void SelectAreaModel::windowClosed()
{
    end();
}

void SelectAreaModel::end()
{
    if (m_ended)
        return;
    m_ended = true;
    m_surroundings.closeWindows();
    m_surroundings.clearProhibition();
}
