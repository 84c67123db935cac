#pragma once

#include <sys/stat.h>

// The program's file-creation mask: whatever it creates is its user's alone (files 0600, folders 0700).
namespace PrivateFileMode {
inline void apply()
{
    ::umask(S_IRWXG | S_IRWXO);
}
} // namespace PrivateFileMode
