#pragma once

// Why a desktop's portal gave no picture for a capture (a Wayland session): each says something else to
// the user.
enum class CaptureProblem {
    noPortal,   // no portal, or none with screenshots
    declined,   // the user said no
    failed,     // the portal could not take it
    timedOut,   // the portal did not answer in time
    badPicture, // the portal's picture cannot be used
};
