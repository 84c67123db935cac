#pragma once

#include "Widgets/Popup/FullscreenPopupModel.h"
#include "Widgets/Popup/PopupParameters.h"

#include <QObject>
#include <QPointer>

class Popup;
class PopupBackgroundLayer;
class QWidget;

// Presents a popup over a host view. While a presentation is requested, a background layer covering the host
// and the popup's sheet are stacked above the host's own children; the background fades, the sheet slides,
// and a tap on the background closes the popup when the parameters say so. Bool mode shows one content view
// while model()->isPresented() is true; item mode builds the content from model()->item(). The caller drives
// and follows the model; the parameters' dismiss callback learns why the popup went, once it has gone.
class FullscreenPopup : public QObject
{
    Q_OBJECT
public:
    using ViewBuilder = std::function<QWidget *()>;
    using ItemViewBuilder = std::function<QWidget *(const QVariant &item)>;

    FullscreenPopup(QWidget *host, const PopupParameters &params, ViewBuilder view,
                    DelayScheduler &scheduler = DelayScheduler::mainQueue());
    FullscreenPopup(QWidget *host, const PopupParameters &params, ItemViewBuilder itemView,
                    DelayScheduler &scheduler = DelayScheduler::mainQueue());
    // A presenter that goes takes its layer along, whatever the phase.
    ~FullscreenPopup() override;

    FullscreenPopupModel *model() const { return m_model; }
    // Both exist exactly while the popup layer is inserted.
    PopupBackgroundLayer *layer() const { return m_layer; }
    Popup *popup() const { return m_popup; }

private:
    FullscreenPopup(QWidget *host, const PopupParameters &params, ViewBuilder view, ItemViewBuilder itemView,
                    DelayScheduler &scheduler);
    QWidget *buildContent() const;
    void insertLayer();

    QWidget *m_host;
    const PopupParameters m_params;
    const ViewBuilder m_view;
    const ItemViewBuilder m_itemView;
    FullscreenPopupModel *m_model;
    QPointer<PopupBackgroundLayer> m_layer;
    QPointer<Popup> m_popup;
};
