/*
 * Adjusts the desktop's style by overriding a few hooks of a proxy style and leaving the rest to
 * the base. The application's polish installs the focus ring and colours the toolkit's tips; each
 * widget's polish clears the background of item views. Both run the base's polish first, so that
 * what they set comes last and stands.
 */
#include "Widgets/Style/AppStyle.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/FocusRing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QToolTip>

namespace {
// The toolkit's tip of a control looks like the program's own tips (PromptText): white 12-pixel text on the
// tip colour. Its window cannot be see-through, so the colour is taken as it shows over a light window.
void styleToolkitTips()
{
    const QColor tip = AppPalette::color(QStringLiteral("tip-background"));
    const QColor light(Qt::white);
    const qreal a = tip.alphaF();
    // Blends each channel over white by the tip colour's alpha: black at alpha 0.8 gives 0 * 0.8 +
    // 1 * 0.2 = 0.2, a dark grey.
    const QColor opaque = QColor::fromRgbF(float(tip.redF() * a + light.redF() * (1 - a)),
                                           float(tip.greenF() * a + light.greenF() * (1 - a)),
                                           float(tip.blueF() * a + light.blueF() * (1 - a)));
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, opaque);
    palette.setColor(QPalette::ToolTipText, AppPalette::color(QStringLiteral("mac-text-userchat")));
    palette.setColor(QPalette::Window, opaque);
    palette.setColor(QPalette::WindowText, AppPalette::color(QStringLiteral("mac-text-userchat")));
    QToolTip::setPalette(palette);
    QFont font = QToolTip::font();
    font.setPixelSize(12);
    QToolTip::setFont(font);
}
} // namespace

AppStyle::AppStyle() = default;

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    // Non-zero makes scroll bars transient; every other hint keeps the base style's answer.
    if (hint == SH_ScrollBar_Transient)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, AppPalette::color(QStringLiteral("clear")));
        view->setPalette(palette);
        // The viewport is a widget of its own inside the view, so both must stop filling for what
        // lies behind to show.
        view->viewport()->setAutoFillBackground(false);
        view->setAutoFillBackground(false);
    }
}

void AppStyle::polish(QApplication *app)
{
    QProxyStyle::polish(app);
    FocusRing::install(app);
    styleToolkitTips();
}
