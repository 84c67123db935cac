/*
 * Runs a presentation as flags and delayed steps. Opening raises showContent at once and, after a
 * delay, shouldShowContent and the opacity, and arms autohide; closing takes back the latter two
 * at once and, after another delay, showContent, then reports the reason. setIsPresented and
 * setItem both lead to setPresented, each in its own mode. The pending work items mark the step
 * still due, so a change of direction midway cancels the opposite step.
 */
#include "Widgets/Popup/FullscreenPopupModel.h"

#include "Widgets/Popup/DispatchWorkItem.h"

#include <QPointer>

namespace {
void cancel(std::shared_ptr<DispatchWorkItem> &work)
{
    // Dropping the pointer alone would not stop the work, since scheduling keeps the item alive.
    if (work)
        work->cancel();
    work.reset();
}
} // namespace

FullscreenPopupModel::FullscreenPopupModel(bool isBoolMode, std::optional<double> autohideIn,
                                           DismissCallback userDismissCallback, DelayScheduler &scheduler,
                                           QObject *parent)
    : QObject(parent)
    , m_isBoolMode(isBoolMode)
    , m_autohideIn(autohideIn)
    , m_userDismissCallback(std::move(userDismissCallback))
    , m_scheduler(scheduler)
{}

void FullscreenPopupModel::setIsPresented(bool presented)
{
    if (!m_isBoolMode || presented == m_isPresented)
        return;
    m_isPresented = presented;
    setPresented(presented);
    Q_EMIT isPresentedChanged(presented);
}

void FullscreenPopupModel::setItem(const QVariant &item)
{
    if (m_isBoolMode || item == m_item)
        return;
    // Worked out before m_item changes, against the content now shown. A first item needs no
    // rebuild, because showContentChanged already has the content built from it.
    const bool rebuild = m_showContent && item.isValid() && item != contentItem();
    m_item = item;
    if (item.isValid())
        m_tempItem = item;
    setPresented(item.isValid());
    if (rebuild)
        Q_EMIT contentItemChanged();
    Q_EMIT itemChanged(item);
}

void FullscreenPopupModel::dismiss(DismissSource reason)
{
    m_dismissSource = reason;
    setIsPresented(false);
    setItem(QVariant());
}

void FullscreenPopupModel::setPresented(bool presented)
{
    if (presented) {
        m_dismissSource.reset();
        // The close that was under way is abandoned: no removal, no callback.
        cancel(m_pendingRemoval);
        setShowContent(true);
        // Replacing the item while the sheet is up also passes here, so finishAppearing runs again
        // and the autohide delay starts anew.
        if (!m_pendingAppear)
            m_pendingAppear = runAfterDelay(appearDelayMs, &FullscreenPopupModel::finishAppearing);
        return;
    }
    cancel(m_autohideWork);
    // A sheet that has not appeared yet must not appear after this close.
    cancel(m_pendingAppear);
    setShouldShowContent(false);
    setOpacity(0);
    if (!m_pendingRemoval)
        m_pendingRemoval = runAfterDelay(removeDelayMs, &FullscreenPopupModel::finishDisappearing);
}

void FullscreenPopupModel::finishAppearing()
{
    // Cleared because a pointer left set would read as a step still due and block the next
    // appearance.
    m_pendingAppear.reset();
    setShouldShowContent(true);
    setOpacity(1);
    armAutohide();
}

void FullscreenPopupModel::finishDisappearing()
{
    m_pendingRemoval.reset();
    setShowContent(false);
    // The item is kept until the content has gone; the callback comes last, after the removal.
    m_tempItem = QVariant();
    if (m_userDismissCallback)
        m_userDismissCallback(m_dismissSource.value_or(DismissSource::binding));
}

void FullscreenPopupModel::armAutohide()
{
    if (!m_autohideIn)
        return;
    cancel(m_autohideWork);
    m_autohideWork = DispatchWorkItem::create([model = QPointer(this)] {
        if (!model)
            return;
        model->m_dismissSource = DismissSource::autohide;
        model->setIsPresented(false);
        model->setItem(QVariant());
    });
    if (presentationRequested())
        m_autohideWork->schedule(m_scheduler, qRound(*m_autohideIn * 1000), this);
}

void FullscreenPopupModel::setShowContent(bool value)
{
    if (m_showContent == value)
        return;
    m_showContent = value;
    Q_EMIT showContentChanged(value);
}

void FullscreenPopupModel::setShouldShowContent(bool value)
{
    if (m_shouldShowContent == value)
        return;
    m_shouldShowContent = value;
    Q_EMIT shouldShowContentChanged(value);
}

void FullscreenPopupModel::setOpacity(double value)
{
    if (m_opacity == value)
        return;
    m_opacity = value;
    Q_EMIT opacityChanged(value);
}

std::shared_ptr<DispatchWorkItem> FullscreenPopupModel::runAfterDelay(int delayMs,
                                                                      void (FullscreenPopupModel::*step)())
{
    // The bare this is enough because the model is also the context, and the work does not run
    // once that has gone.
    auto work = DispatchWorkItem::create([this, step] { (this->*step)(); });
    work->schedule(m_scheduler, delayMs, this);
    return work;
}
