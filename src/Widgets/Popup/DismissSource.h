#pragma once

// Why a popup closed; an empty optional of it means that no reason has been recorded.
enum class DismissSource {
    binding,    // the owner cleared its presentation flag or item
    tapInside,  // a tap on the sheet
    tapOutside, // a tap on the background layer
    drag,       // a drag past the threshold
    autohide,   // the autohide delay ran out
};
