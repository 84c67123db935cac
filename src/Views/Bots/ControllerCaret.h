#pragma once

#include "Models/Bots/KSRobotListViewModel.h"

#include <QPointer>

class AICustomTextEditorController;
class QTextEdit;

// The bot list's view of the host's editor: where the selection of its text view starts, how long the
// text is, and an empty selection put at a place. The text view is asked for at each use, so an editor
// that makes its text view later is followed; without one the list leaves the caret alone.
class ControllerCaret : public KSRobotListViewModel::Editor
{
public:
    void setController(AICustomTextEditorController *controller) { m_controller = controller; }

    bool hasTextView() const override { return textView(); }
    int selectionStart() const override;
    int textLength() const override;
    void setEmptySelection(int location) override;

private:
    QTextEdit *textView() const;

    QPointer<AICustomTextEditorController> m_controller;
};
