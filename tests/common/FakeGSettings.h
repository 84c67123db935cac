#pragma once

#include <QString>

// A stand-in for gsettings: "set" appends "schema key=value" to the store, "get" answers the last value
// (an empty list when none), FAKE_GSETTINGS_FAIL makes every call fail.
namespace FakeGSettings {

// Writes the stand-in as `program`, empties `store` and points the stand-in at it, with failures off;
// false when the stand-in cannot be written.
bool install(const QString &program, const QString &store);

} // namespace FakeGSettings
