#pragma once

#include <QProxyStyle>

// The program-wide adjustments of the desktop's style: overlay scroll bars that show over the content while
// it scrolls, lists and tables that draw no background of their own, and a focus ring (FocusRing) around the
// control the keyboard reached.
class AppStyle : public QProxyStyle
{
    Q_OBJECT
public:
    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    void polish(QWidget *widget) override;
    void polish(QApplication *app) override;
    using QProxyStyle::polish;
};
