#pragma once

#include "Foundation/MemorySecretStore.h"
#include "Foundation/Settings/UserDefaultHelper.h"
#include "App/AppContext.h"
#include "App/Links/NetworkServiceClient.h"
#include "FakeServiceProcess.h"

#include <QTemporaryDir>

// The app-wide context on the real service client and token adapter, against the fake service, with its
// settings in a temporary folder and secrets in memory. Check `started` first.
struct ShellOnService
{
    static bool startService(FakeServiceProcess &service)
    {
        if (!service.start())
            return false;
        // Read once per process, before the service client asks for it.
        qputenv("ORBEL_SERVICE_URL", service.baseUrl().toString().toUtf8());
        return true;
    }

    ShellOnService()
        : started(startService(service))
        , defaults(dir.filePath(QStringLiteral("local.conf")), dir.filePath(QStringLiteral("group.conf")))
        , context(defaults)
        , client(context)
    {
        context.setSecretStore(&secrets);
        context.setServiceClient(&client);
    }
    ~ShellOnService() { context.setServiceClient(nullptr); }

    FakeServiceProcess service;
    bool started;
    QTemporaryDir dir;
    UserDefaultHelper defaults;
    MemorySecretStore secrets;
    AppContext context;
    NetworkServiceClient client;
};
