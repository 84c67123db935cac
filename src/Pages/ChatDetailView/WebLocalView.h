#pragma once

#include <QUrl>

class QWebEngineView;
class WebModel;

// Hands a page's long-lived web view to the view that shows it, and starts the page's load when the
// web view does not already show (or load) that address.
namespace WebLocalView {

// True when `url` must be loaded into a web view now showing `currentUrl`.
bool needsLoad(const QUrl &url, const QUrl &currentUrl, bool startedLoading);
// The model's web view, with `url` loading if needed (an empty `url` leaves it as it is).
QWebEngineView *make(WebModel *model, const QUrl &url);

} // namespace WebLocalView
