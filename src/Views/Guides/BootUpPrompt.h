#pragma once

#include <QObject>

class AppContext;

// The open-at-login prompt, offered once after the side bar has been used a while (see BootUpPromptCount).
// Main thread.
class BootUpPrompt : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *windowIdentifier = "KSBootUpView";
    // The sign-in window, while it is open, holds the prompt back.
    static constexpr const char *signInIdentifier = "KSSignInView";

    explicit BootUpPrompt(AppContext &context, QObject *parent = nullptr);

    // Counts one use; shows the prompt when it is due and returns its window, else null.
    QWidget *showBootUpPromptIfDue();
    static QWidget *findBootUpWindow();

private:
    AppContext &m_context;
};
