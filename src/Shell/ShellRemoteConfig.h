#pragma once

#include <QObject>

#include <memory>

class AIOpenAiConfig;
class AppContext;
class AppRemoteConfig;
class AppVersionUpgradeModel;
class ShellManagers;

// The service's configuration and the new-version prompt, joined to the rest of the program: the decision
// reaches the global status, the web-access switch the main window's dispatch, the prompt its window, the
// web-session route's settings its configuration (`AIOpenAiConfig`), and a forced update closes the main
// window.
class ShellRemoteConfig : public QObject
{
    Q_OBJECT
public:
    ShellRemoteConfig(AppContext &context, ShellManagers &managers, QObject *parent = nullptr);
    ~ShellRemoteConfig() override;

    // The first fetch, then one every hour.
    void start();
    // A forced update is pending: windows other than the prompt stay shut.
    bool isUpdateForced() const;
    // Shakes the prompt when it is open.
    void shakePrompt();

private:
    // Before the configuration, whose hand-over reaches it: it goes last.
    std::unique_ptr<AIOpenAiConfig> m_openAiConfig;
    std::unique_ptr<AppRemoteConfig> m_config;
    std::unique_ptr<AppVersionUpgradeModel> m_prompt;
};
