#pragma once

#include <QObject>

class AIPrompt;

// What a chat input shares with its prompt picker: the picker publishes the prompt the user chose. Main
// thread.
class OrbelBarPromptData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void selectComplete(AIPrompt *prompt);
};
