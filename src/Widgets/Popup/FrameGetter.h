#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class QWidget;

// Reads a view's frame in its window's coordinates. A layout pass (the view or an ancestor moved, resized,
// was shown or changed parent) is measured one event-loop turn later, never during the pass; the frame is
// written only when its rectangle rounded outwards to whole points changes, and then with the unrounded
// value.
class FrameGetter : public QObject
{
    Q_OBJECT
public:
    using Measure = std::function<QRectF()>;

    // measure replaces the reading of the view's geometry (frames that are not whole points).
    explicit FrameGetter(QWidget *view, Measure measure = {});

    QRectF frame() const { return m_frame; }
    // Measures on the next turn of the event loop.
    void layoutHappened();

    static bool changesFrame(const QRectF &stored, const QRectF &measured);

Q_SIGNALS:
    void frameChanged(const QRectF &frame);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void update();

    QPointer<QWidget> m_view;
    QList<QPointer<QWidget>> m_watched;
    Measure m_measure;
    QRectF m_frame;
    bool m_scheduled = false;
};
