#include "Widgets/Style/AppStyle.h"

#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/FocusRing.h"

#include <QAbstractItemView>
#include <QApplication>

AppStyle::AppStyle() = default;

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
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
        view->viewport()->setAutoFillBackground(false);
        view->setAutoFillBackground(false);
    }
}

void AppStyle::polish(QApplication *app)
{
    QProxyStyle::polish(app);
    FocusRing::install(app);
}
