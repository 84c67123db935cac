#pragma once

#include <QByteArray>

// The call site of a log entry as the log line shows it.
namespace LogCallSite {

// A function as its own code names it, from the compiler's full signature: the qualified name and "()",
// without return type, parameters or template arguments ("TokenAdapter::renewDeviceSignIn()"). Code in a
// lambda is named after the function the lambda is written in.
QByteArray functionName(const char *signature);

// A source file's path relative to the source tree ("src/Foundation/Log/LogSinks.cpp"), however the build named
// it; a file outside the tree keeps its path.
QByteArray fileName(const char *file);

} // namespace LogCallSite
