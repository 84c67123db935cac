#pragma once

#include "Foundation/Text/EditorCommand.h"

class MacCaptureTextField;

// What a MacCaptureTextField reports to its delegate.
class MacCaptureTextFieldDelegate
{
public:
    virtual ~MacCaptureTextFieldDelegate() = default;
    // The field gained the focus.
    virtual void textFieldDidBecomeFirstResponder(MacCaptureTextField *field) = 0;
    // The field lost the focus, or Return ended its editing.
    virtual void textFieldDidEndEditing(MacCaptureTextField *field) = 0;
    // The user changed the text.
    virtual void textFieldDidChange(MacCaptureTextField *field) = 0;
    // The first change since the field gained the focus.
    virtual void textFieldDidBeginEditing(MacCaptureTextField *field) = 0;
    // An editing command the field is about to perform.
    virtual void textFieldCommand(MacCaptureTextField *field, EditorCommand command) = 0;
};
