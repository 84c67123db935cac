#pragma once

// Registers the program to open at login. The Linux form (an XDG autostart entry) lives in src/Platform;
// tests give their own.
class LoginItemSwitch
{
public:
    virtual ~LoginItemSwitch() = default;
    virtual bool isEnabled() const = 0;
    // Returns false when the change could not be made; isEnabled() then tells the real state.
    virtual bool setEnabled(bool enabled) = 0;
};
