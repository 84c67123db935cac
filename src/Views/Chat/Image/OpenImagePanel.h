#pragma once

#include "Models/Chat/ContentInViewType.h"

class AIDataContact;
class QWidget;

// Lets the user pick one JPEG or PNG file, starting in the Desktop folder, in a picker that is
// window-modal on `window`, and attaches the image to the contact's input at `viewType` on the next turn
// of the main loop. Cancelling, or a file that is not a regular file that decodes as an image, attaches
// nothing. Whatever the outcome, the side bar may close again afterwards.
void openImagePanel(QWidget *window, AIDataContact *contact, ContentInViewType viewType);

// Where the picker starts: the Desktop folder, or home when there is none.
QString imagePanelDirectory();
