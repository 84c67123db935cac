#pragma once

#include <QWidget>

// The title bar of a settings page: the title at the left of a 38-point row on "mac-bg-3", with 16 points
// of space under the row.
class KSContentHeader : public QWidget
{
    Q_OBJECT
public:
    explicit KSContentHeader(const QString &text, QWidget *parent = nullptr);
};
