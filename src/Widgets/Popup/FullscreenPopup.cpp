/*
 * Turns the model's signals into widgets: showContentChanged inserts or deletes the background
 * layer with the popup on it, and the other signals slide the sheet, fade the layer or swap the
 * content. Taps outside and closings reported by the popup go back through model->dismiss, so the
 * widgets stay until the model has finished its closing phase.
 */
#include "Widgets/Popup/FullscreenPopup.h"

#include "Widgets/Popup/Popup.h"
#include "Widgets/Popup/PopupBackgroundLayer.h"
#include "Widgets/Popup/TapAction.h"

#include <QWidget>

FullscreenPopup::FullscreenPopup(QWidget *host, const PopupParameters &params, ViewBuilder view,
                                 DelayScheduler &scheduler)
    : FullscreenPopup(host, params, std::move(view), {}, scheduler)
{}

FullscreenPopup::FullscreenPopup(QWidget *host, const PopupParameters &params, ItemViewBuilder itemView,
                                 DelayScheduler &scheduler)
    : FullscreenPopup(host, params, {}, std::move(itemView), scheduler)
{}

// m_view must stay declared before m_model: the model's mode is read from it, and an empty view
// builder means item mode.
FullscreenPopup::FullscreenPopup(QWidget *host, const PopupParameters &params, ViewBuilder view,
                                 ItemViewBuilder itemView, DelayScheduler &scheduler)
    : QObject(host)
    , m_host(host)
    , m_params(params)
    , m_view(std::move(view))
    , m_itemView(std::move(itemView))
    , m_model(new FullscreenPopupModel(bool(m_view), params.autohideIn(), params.dismissCallback(), scheduler,
                                       this))
{
    connect(m_model, &FullscreenPopupModel::showContentChanged, this, [this](bool showContent) {
        if (showContent)
            insertLayer();
        else
            delete m_layer; // takes the popup and its sheet along
    });
    connect(m_model, &FullscreenPopupModel::shouldShowContentChanged, this, [this](bool shouldShowContent) {
        if (m_popup)
            m_popup->setShouldShowContent(shouldShowContent);
    });
    connect(m_model, &FullscreenPopupModel::opacityChanged, this, [this](double opacity) {
        if (m_layer)
            m_layer->fadeTo(opacity);
    });
    connect(m_model, &FullscreenPopupModel::contentItemChanged, this, [this] {
        if (m_popup)
            m_popup->setContent(buildContent());
    });
}

FullscreenPopup::~FullscreenPopup()
{
    // The layer is made on the host, not on this object, so it has to be deleted here. The
    // QPointer is null if the layer has already gone, and deleting null does nothing.
    delete m_layer;
}

QWidget *FullscreenPopup::buildContent() const
{
    return m_view ? m_view() : m_itemView(m_model->contentItem());
}

void FullscreenPopup::insertLayer()
{
    const auto &backgroundView = m_params.backgroundView();
    const bool takesClicks =
        m_params.closeOnTapOutside() || backgroundView || m_params.backgroundColor().alpha() > 0;
    m_layer = new PopupBackgroundLayer(m_host, m_params.backgroundColor(),
                                       backgroundView ? backgroundView() : nullptr, takesClicks);
    m_layer->raise();
    // A child created after its parent was shown stays hidden until show().
    m_layer->show();
    TapAction::attach(m_layer, m_params.closeOnTapOutside(),
                      [model = m_model] { model->dismiss(DismissSource::tapOutside); });
    // The sheet starts in the model's current state, not yet appeared on a fresh opening; the
    // later shouldShowContentChanged brings it in.
    m_popup = new Popup(m_layer, m_params, buildContent(), m_model->shouldShowContent(),
                        [model = m_model](DismissSource reason) { model->dismiss(reason); });
}
