/*
 * Drives small widgets and helpers directly and compares what they report with values worked out
 * independently. Each slot builds its own objects, while the palette and the list of translators
 * belong to the whole application; the slots that change those set them back as their last step.
 * Results that arrive later are awaited with QTRY macros, which run the event loop.
 */
#include "Widgets/Style/AppPalette.h"
#include "Widgets/TextInput/AttributedTextView.h"
#include "Widgets/TextInput/CaretRect.h"
#include "Widgets/Images/JpegData.h"
#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Style/NamedColor.h"
#include "Widgets/TextInput/SelectableText.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

class tst_TextViews : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The height is measured one turn after the text changes, and not again for the same text.
    void attributedTextHeight()
    {
        AttributedTextView view;
        view.setMeasureWidth(120);
        QSignalSpy heights(&view, &AttributedTextView::heightChanged);
        const QString text =
            QStringLiteral("<b>Invite</b> friends and both of you get a month of the plan for free.");
        view.setAttributedText(text);
        // No event loop has run since the text was set, so a signal counted here would have been
        // sent from inside the setter.
        QCOMPARE(heights.size(), 0);
        QTRY_COMPARE(heights.size(), 1);
        const qreal height = heights.first().first().toReal();
        QCOMPARE(height, AttributedTextView::measure(text, view.font(), 120));
        // At a width of 120 the long sentence wraps, so it must come out taller than a single
        // word.
        QVERIFY(height > AttributedTextView::measure(QStringLiteral("Invite"), view.font(), 120));
        QCOMPARE(height, std::ceil(height));

        // Neither the same text nor an absent one may start another measurement.
        view.setAttributedText(text);
        view.setAttributedText(std::nullopt);
        // Gives a wrongly scheduled measurement the chance to run; without this wait the count
        // would still be 1 whatever had been queued.
        QTest::qWait(10);
        QCOMPARE(heights.size(), 1);
        view.setAttributedText(QStringLiteral("Short"));
        QTRY_COMPARE(heights.size(), 2);
    }

    // The box of the character before the caret; at the start, the first character.
    void caretRectangle()
    {
        QTextEdit edit;
        edit.setPlainText(QStringLiteral("ab"));
        edit.resize(200, 60);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTextCursor cursor = edit.textCursor();
        cursor.setPosition(0);
        edit.setTextCursor(cursor);
        const QRectF first = caretRect(edit);
        QVERIFY(first.width() > 0);
        // The first character starts at the document's margin, which ties the box to the real
        // layout and not merely to itself.
        QCOMPARE(first.left(), edit.document()->documentMargin());
        cursor.setPosition(1);
        edit.setTextCursor(cursor);
        // Position 1 is behind "a", so the character before the caret is "a", the same one that
        // position 0 falls back to.
        QCOMPARE(caretRect(edit), first);
        cursor.setPosition(2);
        edit.setTextCursor(cursor);
        const QRectF second = caretRect(edit);
        // At position 2 the box is that of "b", which begins where "a" ends, on the same line.
        QCOMPARE(second.left(), first.right());
        QCOMPARE(second.top(), first.top());
    }

    void localizedKeys()
    {
        class Translator : public QTranslator
        {
        public:
            QString translate(const char *context, const char *source, const char *, int) const override
            {
                // Context and source must both match. The null string tells Qt that this
                // translator has no answer, and the lookup then ends at the source text.
                return QByteArray(context) == "LocalizedKey" && QByteArray(source) == "Copy"
                           ? QStringLiteral("Kopieren")
                           : QString();
            }
            // A translator that has loaded no data counts as empty, and Qt sends no LanguageChange
            // event when an empty one is installed.
            bool isEmpty() const override { return false; }
        };
        QLabel label;
        QPushButton button;
        QAction action;
        LocalizedKey::set(&label, QStringLiteral("Copy"));
        // This key is unknown to the translator, so it has to read the same with and without it.
        LocalizedKey::set(&button, QStringLiteral("No translation"));
        LocalizedKey::set(&action, QStringLiteral("Copy"));
        QCOMPARE(LocalizedKey::text(&label), QStringLiteral("Copy"));
        Translator translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(LocalizedKey::text(&label), QStringLiteral("Kopieren"));
        QCOMPARE(LocalizedKey::text(&action), QStringLiteral("Kopieren"));
        QCOMPARE(LocalizedKey::text(&button), QStringLiteral("No translation"));
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(LocalizedKey::text(&label), QStringLiteral("Copy"));
    }

    void jpeg()
    {
        QVERIFY(jpegData(QImage()).isEmpty());
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        const QByteArray bytes = jpegData(image);
        // FF D8 is the marker that opens a JPEG stream.
        QVERIFY(bytes.startsWith("\xFF\xD8"));
        // JPEG is lossy, so the pixels need not come back exactly; the size must.
        QCOMPARE(QImage::fromData(bytes, "JPEG").size(), QSize(16, 16));
    }

    // A widget names its colour for a palette role; the role follows the appearance, also in a widget
    // moved to another parent, and the font set on the widget stays.
    void namedColoursFollowTheAppearance()
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        const QString name = QStringLiteral("mac-text-header");
        QFont font = QApplication::font();
        font.setPixelSize(17);
        auto *text = new SelectableText(QStringLiteral("Selectable"), font, name);
        AppPalette::apply(*app, AppPalette::Look::Light);
        QCOMPARE(text->palette().color(QPalette::WindowText), AppPalette::color(name, false));
        QWidget parent;
        // The parent now owns the text and deletes it at the end of the slot.
        text->setParent(&parent);
        AppPalette::apply(*app, AppPalette::Look::Dark);
        QCOMPARE(text->palette().color(QPalette::WindowText), AppPalette::color(name, true));
        QCOMPARE(text->font().pixelSize(), 17);
        // Without a name the role is the inherited one again.
        NamedColor::setRole(text, QPalette::WindowText, QString());
        QCOMPARE(text->palette().color(QPalette::WindowText), parent.palette().color(QPalette::WindowText));
        // The palette is shared by the application, so the slot leaves it on the light look.
        AppPalette::apply(*app, AppPalette::Look::Light);
    }
};

QTEST_MAIN(tst_TextViews)
#include "tst_TextViews.moc"
