#pragma once

#include <QWidget>

// The Discover page's title bar, 60 high: the "ic_discover" image on a round badge and "Discover".
class AIRobotCandidateHeader : public QWidget
{
    Q_OBJECT
public:
    explicit AIRobotCandidateHeader(QWidget *parent = nullptr);
};
