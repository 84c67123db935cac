#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class WebModel;

// Shows a page's web view with an error panel its owner can switch on. The web view belongs to the
// page's model, not to this view: it stays loaded under the panel, and survives the view. The page loads
// when this view is first shown, so a view made ahead of time starts no web engine.
class KSWebView : public QWidget
{
    Q_OBJECT
public:
    KSWebView(WebModel *model, const QUrl &url, QWidget *parent = nullptr);
    ~KSWebView() override;

    bool error() const { return m_error; }
    void setError(bool error);
    // What "Try Again" does; nothing when none is given.
    void setReload(std::function<void()> reload) { m_reload = std::move(reload); }

    QWidget *web() const;
    // Starts the page's load now (or brings a discarded page back), while this view may still be hidden: its
    // show then finds the page loaded.
    void loadAhead();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<WebModel> m_model;
    QUrl m_url;
    QPointer<QWidget> m_web;
    QWidget *m_errorPanel = nullptr;
    bool m_error = false;
    std::function<void()> m_reload;
};
