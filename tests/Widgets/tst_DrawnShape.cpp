#include "RecordingWindowState.h"
#include "Widgets/Windows/DrawnShape.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

namespace {
// A see-through window that draws a panel 10 pixels in from each edge, with a faint shadow around it.
class Panel : public QWidget
{
public:
    Panel()
    {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(100, 80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 0, 0, 30));
        painter.fillRect(rect().adjusted(10, 10, -10, -10), Qt::white);
    }
};
} // namespace

class tst_DrawnShape : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutToWhatItDrawsWithoutACompositor()
    {
        RecordingWindowState state;
        state.compositor = false;
        Panel window;
        DrawnShape::apply(&window, state);
        window.show();
        QCOMPARE(window.mask().boundingRect(), QRect(10, 10, 80, 60));

        window.resize(120, 80); // cut again to the new size
        QCOMPARE(window.mask().boundingRect(), QRect(10, 10, 100, 60));

        state.compositor = true; // a compositor started: the window is whole again
        window.resize(100, 80);
        QVERIFY(window.mask().isEmpty());
    }
};

QTEST_MAIN(tst_DrawnShape)
#include "tst_DrawnShape.moc"
