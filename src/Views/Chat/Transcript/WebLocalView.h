#pragma once

#include <QUrl>

class QWidget;
class WebModel;

// Hands a page's long-lived view to the view that shows it, and starts the page's load when the page
// does not already show (or load) that address.
namespace WebLocalView {

// True when `url` must be loaded into a page now showing `currentUrl`.
bool needsLoad(const QUrl &url, const QUrl &currentUrl, bool startedLoading);
// The model's view, with `url` loading if needed (an empty `url` leaves it as it is).
QWidget *make(WebModel *model, const QUrl &url);

} // namespace WebLocalView
