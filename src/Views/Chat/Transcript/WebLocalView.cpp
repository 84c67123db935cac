/*
 * Loads a URL into a model's page only when that page has not already begun loading the same one,
 * then returns the model's widget.
 */
#include "Views/Chat/Transcript/WebLocalView.h"

#include "WebPage/WebModel.h"

namespace WebLocalView {

bool needsLoad(const QUrl &url, const QUrl &currentUrl, bool startedLoading)
{
    if (url.isEmpty())
        return false;
    return !(startedLoading && currentUrl == url);
}

QWidget *make(WebModel *model, const QUrl &url)
{
    if (needsLoad(url, model->url(), model->hasStartedLoading()))
        model->load(url);
    return model->web();
}

} // namespace WebLocalView
