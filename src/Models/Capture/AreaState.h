#pragma once

// The progress of an area selection: no rectangle yet (the selection window follows the pointer from
// screen to screen), or a rectangle is being or has been dragged (the window stays on its screen).
enum class AreaState { none, drawing };
