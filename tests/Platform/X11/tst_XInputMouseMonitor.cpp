#include "OtherX11Client.h"
#include "Platform/X11/XInputMouseMonitor.h"
#include "Xdotool.h"

#include <QGuiApplication>
#include <QRasterWindow>
#include <QTest>

namespace {
struct Seen
{
    MouseMonitor::EventType type;
    QPoint pos;
    bool operator==(const Seen &o) const { return type == o.type && pos == o.pos; }
};
} // namespace

class tst_XInputMouseMonitor : public QObject
{
    Q_OBJECT
    OtherX11Client m_other;
    QList<Seen> m_seen;
    int m_token = 0;

    void watch(MouseMonitor::EventMask mask)
    {
        m_token = XInputMouseMonitor::shared().subscribe(
            mask, [this](MouseMonitor::EventType type, const QPointF &p) {
                m_seen.append({type, p.toPoint()});
            });
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_other.start(QRect(600, 400, 200, 150)));
        QCOMPARE(&MouseMonitor::global(), &XInputMouseMonitor::shared());
    }

    void init() { m_seen.clear(); }
    void cleanup() { XInputMouseMonitor::shared().unsubscribe(m_token); }

    void releasesInOtherProgramsOnly()
    {
        QRasterWindow own;
        own.setFlags(Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        own.setGeometry(100, 100, 200, 150);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        watch(MouseMonitor::LeftMouseUp | MouseMonitor::RightMouseUp);
        QVERIFY(XInputMouseMonitor::shared().isAvailable());

        // Our own window (left to the local monitor), a middle button, then the other program's window:
        // events arrive in order, so once the last is seen the others would have been seen before it.
        xdotool({"mousemove", "150", "150", "click", "1"});
        xdotool({"mousemove", "700", "450", "click", "2", "click", "3"});
        xdotool({"mousemove", "710", "460", "click", "1"});
        QTRY_COMPARE(m_seen.size(), 2);
        QCOMPARE(m_seen, (QList<Seen>{{MouseMonitor::RightMouseUp, QPoint(700, 450)},
                                      {MouseMonitor::LeftMouseUp, QPoint(710, 460)}}));
    }

    void motionComesOncePerFrame()
    {
        watch(MouseMonitor::MouseMoved);
        // Absolute moves warp the pointer, which makes no device motion: move relatively, as a mouse does.
        xdotool({"mousemove", "610", "420"});
        QStringList path;
        for (int i = 0; i < 9; ++i)
            path << "mousemove_relative"
                 << "20"
                 << "0";
        xdotool(path); // nine moves within a frame or two
        QTRY_VERIFY(!m_seen.isEmpty() && m_seen.last().pos == QPoint(790, 420));
        QVERIFY2(m_seen.size() < 5, qPrintable(QString::number(m_seen.size())));
        for (const Seen &s : std::as_const(m_seen))
            QCOMPARE(s.type, MouseMonitor::MouseMoved);
    }
};

QTEST_MAIN(tst_XInputMouseMonitor)
#include "tst_XInputMouseMonitor.moc"
