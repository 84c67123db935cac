#pragma once

#include <QObject>

class AppContext;
class PersistenceController;
class PromptSyncRun;
class QuickCommandModel;

// Brings the current user's prompts in step with the service each time a sign-in becomes effective (at
// start for a signed-in user, and after every sign-in); a run still going is left to finish.
class ShellPromptSync : public QObject
{
    Q_OBJECT
public:
    ShellPromptSync(AppContext &context, PersistenceController &store, QuickCommandModel &model,
                    QObject *parent = nullptr);

private:
    PersistenceController &m_store;
    PromptSyncRun *m_run;
};
