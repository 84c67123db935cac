#pragma once

#include <QWidget>

// The last page of the new-user guide: the program's logo beside the list of what else it offers.
class OperatePanel : public QWidget
{
    Q_OBJECT
public:
    explicit OperatePanel(QWidget *parent = nullptr);
};
