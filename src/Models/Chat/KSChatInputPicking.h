#pragma once

#include "Core/Prompts/OrbelBarPromptData.h"
#include "Models/Chat/KSChatInputViewModel.h"

#include <QObject>

#include <functional>

// What a pick in the input's two lists does: a bot picked for a mention ("@") takes the place of the
// keyword in the draft, a prompt picked ("/") becomes the contact's prompt, and every change of that
// prompt removes the "/" keyword, closes the list, focuses the editor and is logged. Also keeps the
// suggested target language of a "translate" prompt with the text. Main thread.
class KSChatInputPicking : public QObject
{
    Q_OBJECT
public:
    // The input's editor as the picks need it.
    class Editor
    {
    public:
        virtual ~Editor() = default;
        virtual QString text() const = 0;
        // The selection's location; 0 without a text view.
        virtual int selectionLocation() const = 0;
        // Replaces the UTF-16 range and runs `completion` before the change is published.
        virtual void replaceCharacters(int start, int length, const QString &string,
                                       std::function<void()> completion) = 0;
        // The text view takes the keyboard focus (when it is in a window).
        virtual void focus() = 0;
    };

    static inline const QString translateKey = QStringLiteral("translate");

    KSChatInputPicking(KSChatInputViewModel &input, Editor &editor, QObject *parent = nullptr);

    OrbelBarPromptData *promptData() const { return m_promptData; }

    // GlobalStatus.selectedRobot published a bot (queued from the status).
    void robotSelected(AIDataChatPeople *robot);
    // The prompt picker chose a prompt.
    void promptSelected(AIPrompt *prompt);
    // Each text the editor publishes (before the editor's height is worked out).
    void editorTextChanged(const QString &text);

private:
    void promptChanged();
    // Replaces the keyword of `flag` at the caret, if any, without a new keyword analysis.
    void replaceKeyword(const QString &flag, const QString &replacement);

    KSChatInputViewModel &m_input;
    Editor &m_editor;
    OrbelBarPromptData *m_promptData;
};
