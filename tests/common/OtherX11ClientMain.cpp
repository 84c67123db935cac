// The program behind OtherX11Client: one window at the geometry given as "x y width height"; prints
// "ready" and its window id once the window is exposed and runs until killed. With a fifth argument the
// window is an ordinary (managed) text editor holding that text, which offers what the mouse selects as
// PRIMARY, as editors do. Options after it: "--secret" marks that selection secret, as password managers
// do; "--no-primary" shows a text that offers its selection only to Ctrl+C (on CLIPBOARD), and with
// "--unlit" also draws no highlight; "--terminal" gives the window a terminal's class.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
// A line of text selectable with the mouse that keeps its selection to itself until Ctrl+C.
class PlainSelectable : public QWidget
{
public:
    PlainSelectable(const QString &text, bool highlight)
        : m_text(text)
        , m_highlight(highlight)
    {
        setCursor(Qt::IBeamCursor);
        setFocusPolicy(Qt::StrongFocus);
        QFont f = font();
        f.setPixelSize(20);
        setFont(f);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QFontMetrics metrics(font());
        const int from = std::min(m_anchor, m_end), to = std::max(m_anchor, m_end);
        if (m_highlight && to > from)
            painter.fillRect(QRect(5 + metrics.horizontalAdvance(m_text.left(from)), 4,
                                   metrics.horizontalAdvance(m_text.mid(from, to - from)), metrics.height()),
                             Qt::darkBlue);
        painter.drawText(5, 4 + metrics.ascent(), m_text);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_anchor = m_end = indexAt(event->position().x());
        update();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_end = indexAt(event->position().x());
        update();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy))
            QGuiApplication::clipboard()->setText(
                m_text.mid(std::min(m_anchor, m_end), std::abs(m_end - m_anchor)), QClipboard::Clipboard);
    }

private:
    int indexAt(qreal x) const
    {
        const QFontMetrics metrics(font());
        int i = 0;
        while (i < m_text.size() && 5 + metrics.horizontalAdvance(m_text.left(i + 1)) <= x)
            ++i;
        return i;
    }

    QString m_text;
    bool m_highlight;
    int m_anchor = 0;
    int m_end = 0;
};
} // namespace

int main(int argc, char **argv)
{
    const bool terminal = std::find(argv, argv + argc, std::string("--terminal")) != argv + argc;
    if (terminal)
        QCoreApplication::setApplicationName(QStringLiteral("xterm"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || args.size() > 8)
        return 2;
    const QRect geometry(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    std::unique_ptr<QWidget> window;
    if (args.size() == 5) {
        window = std::make_unique<QWidget>(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    } else if (args.contains(QStringLiteral("--no-primary"))) {
        window = std::make_unique<PlainSelectable>(args[5], !args.contains(QStringLiteral("--unlit")));
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        auto editor = std::make_unique<QPlainTextEdit>(args[5]);
        editor->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        QFont font = editor->font();
        font.setPixelSize(20);
        editor->setFont(font);
        if (args.contains(QStringLiteral("--secret"))) {
            QClipboard *clipboard = QGuiApplication::clipboard();
            QObject::connect(clipboard, &QClipboard::selectionChanged, clipboard, [clipboard] {
                const QMimeData *own = clipboard->mimeData(QClipboard::Selection);
                if (!clipboard->ownsSelection() || !own ||
                    own->hasFormat(QStringLiteral("x-kde-passwordManagerHint")))
                    return;
                auto *marked = new QMimeData;
                marked->setText(own->text());
                marked->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
                clipboard->setMimeData(marked, QClipboard::Selection);
            });
        }
        window = std::move(editor);
    }
    window->setObjectName(QStringLiteral("otherX11Client"));
    window->setGeometry(geometry);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    std::printf("ready %llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    return app.exec();
}
