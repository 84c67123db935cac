#pragma once

#include <QString>

class WebEngineHost;

// Loads the web engine plugin when the first page is made, so a start that shows no page maps none of
// the engine: not its libraries, not the GL stack its views share, not its processes.
namespace WebEngineLoader {

// The started engine, loaded on the first call; null when it cannot be loaded (`error` says why, and
// every later call answers the same). Main thread only.
WebEngineHost *engine(QString *error = nullptr);
// True once the engine is loaded in this process.
bool isLoaded();

} // namespace WebEngineLoader
