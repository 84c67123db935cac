/*
 * Borrows a model's web view, stacks an error panel with it and starts the page's load at the
 * first show or an earlier loadAhead(). m_url doubles as the load marker: the first load empties
 * it, and later calls only ask the model to restore the page. The destructor hands the web view
 * back, so the model can lend it again.
 */
#include "Views/Chat/Transcript/KSWebView.h"

#include "Views/Chat/Transcript/WebLocalView.h"
#include "WebPage/WebModel.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

KSWebView::KSWebView(WebModel *model, const QUrl &url, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_url(url)
    , m_web(model->web())
{
    auto *stack = new QStackedLayout(this);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->setContentsMargins(0, 0, 0, 0);

    m_errorPanel = new QWidget(this);
    m_errorPanel->setObjectName(QStringLiteral("webErrorPanel"));
    m_errorPanel->setAutoFillBackground(true);
    auto *panelLayout = new QVBoxLayout(m_errorPanel);
    panelLayout->addStretch();
    auto *label = new QLabel(tr("load error"), m_errorPanel);
    label->setAlignment(Qt::AlignCenter);
    auto *tryAgain = new QPushButton(tr("Try Again"), m_errorPanel);
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    panelLayout->addWidget(label, 0, Qt::AlignHCenter);
    panelLayout->addWidget(tryAgain, 0, Qt::AlignHCenter);
    panelLayout->addStretch();
    connect(tryAgain, &QPushButton::clicked, this, [this] {
        if (m_reload)
            m_reload();
    });

    // Adding the view to the layout makes this widget its parent, taking it from any KSWebView
    // that held it before.
    stack->addWidget(m_web);
    stack->addWidget(m_errorPanel);
    // A former holder's destructor leaves the view hidden.
    m_web->show();
    m_errorPanel->setVisible(false);
}

// The parent test leaves the view alone once another KSWebView has taken it over.
KSWebView::~KSWebView()
{
    // Give the web view back to its model instead of deleting it with this view.
    if (m_web && m_web->parentWidget() == this) {
        m_web->hide();
        m_web->setParent(nullptr);
    }
}

QWidget *KSWebView::web() const
{
    return m_web;
}

void KSWebView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadAhead();
}

void KSWebView::loadAhead()
{
    // The model is held by a QPointer and may be gone before this view.
    if (!m_model)
        return;
    // Loaded once: a view shown again keeps whatever its page shows by then, or gets it back if discarded.
    if (m_url.isEmpty())
        m_model->restoreAhead();
    else
        WebLocalView::make(m_model, std::exchange(m_url, QUrl()));
}

void KSWebView::setError(bool error)
{
    m_error = error;
    m_errorPanel->setVisible(error);
    if (error)
        m_errorPanel->raise();
}
