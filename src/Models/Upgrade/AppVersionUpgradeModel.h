#pragma once

#include "App/RemoteConfig/AppRemoteConfig.h"

#include <QObject>
#include <QString>

class AppContext;

// What the new-version prompt shows and what its buttons do. Main thread.
class AppVersionUpgradeModel : public QObject
{
    Q_OBJECT
public:
    AppVersionUpgradeModel(AppRemoteConfig &config, AppContext &context, QObject *parent = nullptr);

    // "V" and the version the prompt names.
    QString versionText() const;
    // The announcement: the built-in sentence until the configuration's text arrives.
    QString content() const { return m_content; }
    // "Maybe later" is offered unless the update is forced.
    bool offersLater() const;

    // Opens the download page; a prompt that is not forced counts as dismissed; the login state is sent
    // again; a general prompt closes, any other stays and forgets its dismissal time.
    void updateNow();
    void maybeLater();
    // The window manager's close: refused while the update is forced, else taken as "Maybe later".
    bool acceptWindowClose();

Q_SIGNALS:
    void changed();
    void closeRequested();

private:
    AppRemoteConfig &m_config;
    AppContext &m_context;
    QString m_content;
};
