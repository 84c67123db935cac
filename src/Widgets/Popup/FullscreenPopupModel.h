#pragma once

#include "Foundation/DelayScheduler.h"
#include "Widgets/Popup/DismissSource.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class DispatchWorkItem;

// The presentation of a popup over a view: when its layer exists (showContent), when the sheet stands at its
// place (shouldShowContent), the background's opacity, closing after a delay, and the reason told to the
// caller once the popup has gone. The caller's binding is isPresented in bool mode and item in item mode
// (an invalid QVariant is no item); the model clears it itself when the popup closes by its own rules.
//
//   idle --present--> inserting --0.1 s--> shown --close--> hiding --0.3 s--> idle (callback)
//
// A request to present while hiding cancels the pending removal and inserts again, and a close while
// inserting cancels the pending appearance, so the layer exists exactly while a presentation is requested.
class FullscreenPopupModel : public QObject
{
    Q_OBJECT
public:
    using DismissCallback = std::function<void(DismissSource)>;

    static constexpr int appearDelayMs = 100;
    static constexpr int removeDelayMs = 300;

    FullscreenPopupModel(bool isBoolMode, std::optional<double> autohideIn,
                         DismissCallback userDismissCallback,
                         DelayScheduler &scheduler = DelayScheduler::mainQueue(), QObject *parent = nullptr);

    // Bool mode's binding; a constant false in item mode.
    bool isPresented() const { return m_isPresented; }
    void setIsPresented(bool presented);
    // Item mode's binding, compared by equality; always no item in bool mode.
    const QVariant &item() const { return m_item; }
    void setItem(const QVariant &item);

    bool showContent() const { return m_showContent; }
    bool shouldShowContent() const { return m_shouldShowContent; }
    double opacity() const { return m_opacity; }
    // What item mode's content is built from: the item, or the last one while the popup hides.
    QVariant contentItem() const { return m_item.isValid() ? m_item : m_tempItem; }
    std::optional<DismissSource> dismissSource() const { return m_dismissSource; }

    // A close by the popup's own rules (tapInside, drag) or by the background (tapOutside): clears the
    // binding.
    void dismiss(DismissSource reason);

Q_SIGNALS:
    void isPresentedChanged(bool presented);
    void itemChanged(const QVariant &item);
    void showContentChanged(bool showContent);
    void shouldShowContentChanged(bool shouldShowContent);
    void opacityChanged(double opacity);
    // Another item replaced the shown one: the content is built again.
    void contentItemChanged();

private:
    bool presentationRequested() const { return m_isPresented || m_item.isValid(); }
    void setPresented(bool presented);
    void finishAppearing();
    void finishDisappearing();
    void armAutohide();
    void setShowContent(bool value);
    void setShouldShowContent(bool value);
    void setOpacity(double value);
    std::shared_ptr<DispatchWorkItem> runAfterDelay(int delayMs, void (FullscreenPopupModel::*step)());

    const bool m_isBoolMode;
    const std::optional<double> m_autohideIn;
    const DismissCallback m_userDismissCallback;
    DelayScheduler &m_scheduler;

    bool m_isPresented = false;
    QVariant m_item;
    bool m_showContent = false;
    bool m_shouldShowContent = false;
    double m_opacity = 0;
    QVariant m_tempItem;
    std::optional<DismissSource> m_dismissSource;
    std::shared_ptr<DispatchWorkItem> m_autohideWork;
    std::shared_ptr<DispatchWorkItem> m_pendingAppear;
    std::shared_ptr<DispatchWorkItem> m_pendingRemoval;
};
