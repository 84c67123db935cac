#pragma once

#include <QString>

class QLabel;
class QWidget;

// The side bar's hover tip: 14-point white text on "mac-promt-hover", radius 5, with 4 points around the
// plate.
class SideBarTip
{
public:
    // The tip's content; `label`, when given, receives the text's label.
    static QWidget *make(const QString &text, QLabel **label = nullptr);
};
