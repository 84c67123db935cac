/*
 * Writes a bash script that answers get and set calls from a text file, which it finds through an
 * environment variable inherited from the test.
 */
#include "FakeGSettings.h"

#include <QFile>

namespace FakeGSettings {

namespace {
const char *const script = R"(#!/bin/bash
store="$FAKE_GSETTINGS_STORE"
if [ -n "$FAKE_GSETTINGS_FAIL" ]; then echo "No such schema" >&2; exit 1; fi
case "$1" in
  get) line=$(grep -F -- "$2 $3=" "$store" 2>/dev/null | tail -1)
       if [ -n "$line" ]; then echo "${line#*=}"; else echo "@as []"; fi ;;
  set) printf '%s %s=%s\n' "$2" "$3" "$4" >> "$store" ;;
esac
)";
} // namespace

bool install(const QString &program, const QString &store)
{
    QFile file(program);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(script);
    // Closing flushes the script, and Linux refuses to execute a file still open for writing.
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Sets only append, so old lines would answer new reads.
    QFile::remove(store);
    qputenv("FAKE_GSETTINGS_STORE", store.toUtf8());
    qunsetenv("FAKE_GSETTINGS_FAIL");
    return true;
}

} // namespace FakeGSettings
