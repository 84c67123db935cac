#pragma once

#include "Foundation/LoginItemSwitch.h"

#include <QList>

// Open at login as a test sets it: records every change asked for; with `refuses` the changes fail.
class RecordingLoginItemSwitch : public LoginItemSwitch
{
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool on) override
    {
        requests.append(on);
        if (refuses)
            return false;
        enabled = on;
        return true;
    }

    bool enabled = false;
    bool refuses = false;
    QList<bool> requests;
};
