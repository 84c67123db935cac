#pragma once

#include <QWidget>

// The "Copied" notice that floats at the top centre of the result page after a copy: the success image
// and the text on "mac-bg-1", rounded, with a soft shadow.
class CopiedNotice : public QWidget
{
    Q_OBJECT
public:
    explicit CopiedNotice(QWidget *parent = nullptr);
};
