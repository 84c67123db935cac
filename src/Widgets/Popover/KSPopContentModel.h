#pragma once

#include "Foundation/KSParameter.h"
#include "Platform/MouseMonitor.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>

class KSPopContentView;
class QWidget;

// Runs one shown popover: places its panel beside the anchor (again whenever the panel's size changes,
// the anchor's window moves or "pushViewFrame" is posted) and watches the mouse for its close rules,
// which it reports as "PopViewCloseName" with its parameters and true. Owned by the panel.
class KSPopContentModel : public QObject
{
    Q_OBJECT
public:
    KSPopContentModel(QWidget *anchor, KSPopContentView *panel, const KSParameter &parameter);
    ~KSPopContentModel() override;

    // The mouse events the close flags need.
    static MouseMonitor::EventMask monitorMask(bool closeWhenOutsideWindowClick, bool closeWhenOutsideArea);

    // Starts observing: the panel's size, "pushViewFrame", and the mouse monitors.
    void show();
    // Positions in screen space with y upwards.
    void handleOutsideClick(const QPointF &point);
    void handleMouseMoved(const QPointF &point);
    void placeWindow();

    const KSParameter &parameter() const { return m_parameter; }
    // The anchor's rectangle (y upwards) from the last placement.
    QRectF loactionViewFrame() const { return m_loactionViewFrame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteSize(const QSize &size);
    void onMouse(MouseMonitor::EventType type, const QPointF &screenPos);
    QRectF panelFrame() const;
    void postClose();

    QPointer<QWidget> m_nsView;
    QPointer<KSPopContentView> m_selfWindow;
    QPointer<QWidget> m_anchorWindow;
    KSParameter m_parameter;
    int m_localMonitor = 0;
    int m_globalMonitor = 0;
    MouseMonitor *m_global = nullptr;
    QSize m_selfSize;
    QRectF m_loactionViewFrame;
};
