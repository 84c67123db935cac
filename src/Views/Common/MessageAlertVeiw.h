#pragma once

#include "Widgets/KSAlertView.h"

// The prompt about unsent input: "You have unsent message", "Discard" (runs `closeAction`) and "Send" or
// the close mark (both run `okAction`). It does nothing else by itself.
class MessageAlertVeiw : public KSAlertView
{
    Q_OBJECT
public:
    MessageAlertVeiw(Action closeAction, Action okAction, QWidget *parent = nullptr);
};
