#pragma once

// The program draws without GL: its widgets paint in software, and its web views render and composite in
// software too (a text page scrolls at the display's rate without a GPU, see bench_chatpage). So no GL
// driver need be loaded: on X11 the web engine would otherwise load one just to probe it, some 50 MiB
// with a software driver. Call before the application object is made.
namespace SoftwareRendering {

// Switches Qt's GL integration off on X11, unless the user chose one (QT_XCB_GL_INTEGRATION).
void select();
// True when GL is off (select() did it, or the user chose so).
bool selected();

} // namespace SoftwareRendering
