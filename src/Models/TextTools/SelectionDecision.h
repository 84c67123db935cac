#pragma once

#include <QRectF>
#include <QString>

#include <optional>

// Whether a left-button release in another program finished a text selection, and the text it gives.
namespace SelectionDecision {
// What the detector saw between the press and the release.
struct Release
{
    bool textCursor = false;        // the pointer showed the text cursor at the press or the release
    double distance = 0;            // |dx| + |dy| between press and release, points
    int clickCount = 1;             // 2 for the second press of a double click
    int userCopies = 0;             // the user's Ctrl+C and Ctrl+V presses since the press
    bool primaryClaimed = false;    // PRIMARY changed owner since the press (the first one of a double click)
    bool claimUnderPointer = false; // PRIMARY's owner is the window under the pointer
};

enum class Outcome {
    none,         // no selection
    readPrimary,  // the owner that claimed PRIMARY holds the text
    waitForClaim, // a selection, but PRIMARY is not claimed yet: the owner may claim it just after the
                  // release
};

// A drag of at least 5 points, or a double click, over text, with no copy or paste of the user's own. Over
// text means the text cursor showed or, when it did not (a cursor without a name, as core-font ones are),
// that the window under the pointer claims PRIMARY; the detector waits for such a claim as for any other.
Outcome decide(const Release &release);

// The area searched for text after a release over unchanged pixels: a double click's or a short drag's
// rectangle grown 40 points to each side and 17.5 up and down, a longer drag's 7.5 up and down.
QRectF captureRect(const QRectF &dragged);

// A terminal's window class (WM_CLASS): a synthetic Ctrl+C there would stop the running job.
bool isTerminal(const QString &windowClass);

// The text as published: none when it holds nothing but spaces, line breaks and slashes, else trimmed.
std::optional<QString> cleanText(const QString &text);
} // namespace SelectionDecision
