#pragma once

#include <QUrl>

// The rules of the program's pages: a confined page stays on its own origin (its main frame never
// navigates elsewhere, it has no frames of its own, and it opens no windows). Links leave the page only
// as the page's "clickLink" action, which its owner opens in the system browser when isOpenableLink()
// allows it.
namespace WebPage {

// http, https and mailto addresses only.
bool isOpenableLink(const QUrl &url);
// What goes to the system for an openable link: a mail link keeps its address, subject and body only (a
// mail program may take other fields, such as attachments, from it).
QUrl linkToOpen(const QUrl &url);
// Whether a frame of a page may go to `url`; anything goes on a page that is not confined (the service's
// sign-in page).
bool acceptsNavigation(const QUrl &url, bool isMainFrame, bool confined);

} // namespace WebPage
