#pragma once

#include "Widgets/Refresh/PullableScrollArea.h"

class LoadingView;
class PullTrigger;

// A scroll area whose list the user can pull down at its top (see PullableScrollArea); a pull past the
// threshold asks for more once as it springs back. A spinner shows above the content while armed.
class PullToRefresh : public PullableScrollArea
{
    Q_OBJECT
public:
    explicit PullToRefresh(QWidget *parent = nullptr);

    PullTrigger *trigger() const { return m_trigger; }

Q_SIGNALS:
    void refresh();

private:
    void placeSpinner(qreal distance);

    PullTrigger *m_trigger;
    LoadingView *m_spinner;
};
