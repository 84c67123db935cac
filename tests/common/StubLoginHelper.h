#pragma once

#include <QFile>
#include <QTemporaryDir>

// An executable standing in for the login helper, in a temporary folder: the open-at-login switch reports
// "enabled" only for an entry that names a helper that exists.
class StubLoginHelper
{
public:
    StubLoginHelper()
    {
        QFile file(path());
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    QString path() const { return m_folder.filePath(QStringLiteral("KestruneMacOSHelper")); }

private:
    QTemporaryDir m_folder;
};
