#pragma once

// The program's file-creation mask: whatever it creates is its user's alone (files 0600, folders 0700).
namespace PrivateFileMode {
void apply();
}
