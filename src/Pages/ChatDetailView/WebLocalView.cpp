/*
 * Reuses a model's web view and loads an address only when it differs from the current one or no
 * load has started.
 */
#include "Pages/ChatDetailView/WebLocalView.h"

#include "ViewTool/WebModel.h"
#include "ViewTool/WebPage.h"

#include <QWebEngineView>

namespace WebLocalView {

bool needsLoad(const QUrl &url, const QUrl &currentUrl, bool startedLoading)
{
    if (url.isEmpty())
        return false;
    return !(startedLoading && currentUrl == url);
}

QWebEngineView *make(WebModel *model, const QUrl &url)
{
    // The requested address is preferred because a redirect changes url(), which would otherwise
    // cause a reload each time.
    const QUrl current =
        model->page()->requestedUrl().isEmpty() ? model->page()->url() : model->page()->requestedUrl();
    if (needsLoad(url, current, model->hasStartedLoading()))
        model->load(url);
    return model->web();
}

} // namespace WebLocalView
