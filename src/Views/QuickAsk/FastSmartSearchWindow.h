#pragma once

class KSKeyPanel;
class QWidget;
class WindowState;

// The quick-ask panel: a floating frameless tool window ("FastSmartSearchView", title "Fast Search" never
// shown) on the current desktop only, above other windows, that takes the keyboard when shown, is moved by
// its background and takes the size of its root view. Made hidden.
namespace FastSmartSearchWindow {
// `root` becomes the panel's content; `windowState` null: the desktop's own layer.
KSKeyPanel *make(QWidget *root, WindowState *windowState = nullptr);
// The program's panel, or null.
KSKeyPanel *find();
} // namespace FastSmartSearchWindow
