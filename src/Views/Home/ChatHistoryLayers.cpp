/*
 * Ties three modal layers to the chat's history state in both directions. A state change runs the
 * matching present method, which fills the layer's slot with a view from the registered makers and
 * opens or closes its container. A container closed by its mask clears the state in turn, and
 * comparisons on both sides stop the echo. The views' answers go back through the state or the
 * edits object, not straight to the layers.
 */
#include "Views/Home/ChatHistoryLayers.h"

#include "Models/Home/ChatHistoryEdits.h"
#include "Views/Home/HomeViewSeams.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Modifiers/ModalViewContainer.h"

#include <QVBoxLayout>

// Only changes are followed: state already set at this point opens no layer until it next changes.
ChatHistoryLayers::ChatHistoryLayers(QWidget *host, ChatHistoryEdits &edits, UserSource user,
                                     PartnerSource partner)
    : QObject(host)
    , m_edits(&edits)
    , m_user(std::move(user))
    , m_partner(std::move(partner))
{
    // Later layers lie above earlier ones.
    m_history = makeLayer(host, Qt::AlignBottom);
    m_delete = makeLayer(host, Qt::AlignCenter);
    m_rename = makeLayer(host, Qt::AlignCenter);

    ChatRightData *state = &edits.chatRightData();
    connect(state, &ChatRightData::showHistoryChanged, this, &ChatHistoryLayers::presentHistory);
    connect(state, &ChatRightData::deleteSessionChanged, this, &ChatHistoryLayers::presentDelete);
    connect(state, &ChatRightData::editSessionChanged, this, &ChatHistoryLayers::presentRename);
    // A click on a mask closes its layer and clears the state behind it.
    connect(m_history.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        // When the state itself closed the layer it is already false here, so nothing is set a
        // second time.
        if (!shown && state->showHistory())
            state->setShowHistory(false);
    });
    connect(m_delete.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        if (!shown && state->deleteSession())
            state->setDeleteSession(nullptr);
    });
    connect(m_rename.container, &ModalViewContainer::isPresentedChanged, this, [state](bool shown) {
        if (!shown && state->editSession())
            state->setEditSession(nullptr);
    });
}

ChatHistoryLayers::Layer ChatHistoryLayers::makeLayer(QWidget *host, Qt::Alignment alignment)
{
    Layer layer;
    layer.slot = new QWidget;
    layer.slot->setObjectName(QStringLiteral("layerSlot"));
    auto *slotLayout = new QVBoxLayout(layer.slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    // The slot pointer is captured on its own because `layer` is a local returned by value; a
    // reference to it would dangle.
    QWidget *slot = layer.slot;
    layer.container = new ModalViewContainer(
        host, false, alignment, AppPalette::color(QStringLiteral("modal-mask")), [slot] { return slot; },
        false);
    return layer;
}

void ChatHistoryLayers::presentLayer(Layer &layer, bool presented,
                                     const std::function<QWidget *(QWidget *)> &make)
{
    // Ends the round trip of a mask click: the container closes, the state is cleared, and the
    // resulting call finds both sides equal.
    if (presented == layer.container->isPresented())
        return;
    if (presented) {
        // A new view at each opening; the previous one stays while its layer slides away.
        qDeleteAll(layer.slot->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        // Without a maker, or when it returns null, the layer still opens, with an empty slot
        // under its mask.
        QWidget *view = make ? make(layer.slot) : nullptr;
        if (view)
            layer.slot->layout()->addWidget(view);
        // A fixed-size view keeps its size, centred; any other fills the layer.
        layer.slot->setMinimumSize(view ? view->minimumSize() : QSize(0, 0));
        // A view fixed at 300 by 200 has equal minimum and maximum sizes, so the slot becomes
        // fixed too. With no view both limits are reset, or those of the previous view would
        // remain.
        layer.slot->setMaximumSize(view ? view->maximumSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }
    layer.container->setIsPresented(presented);
}

void ChatHistoryLayers::presentHistory()
{
    ChatRightData *state = &m_edits->chatRightData();
    presentLayer(m_history, state->showHistory(), [this, state](QWidget *parent) -> QWidget * {
        AIDataContact *partner = m_partner();
        const auto &make = HomeViewSeams::shared().historyView;
        if (!partner || !make)
            return nullptr;
        // The view closes itself by clearing the state, which comes back here as a change and
        // closes the layer.
        return make({m_user(), partner, state, [state] { state->setShowHistory(false); }}, parent);
    });
}

void ChatHistoryLayers::presentDelete()
{
    // The session pointer serves as the flag: non-null opens the layer, null closes it.
    presentLayer(m_delete, m_edits->chatRightData().deleteSession(), [this](QWidget *parent) -> QWidget * {
        const auto &make = HomeViewSeams::shared().historyDeleteView;
        if (!m_partner() || !make)
            return nullptr;
        // The answer may arrive after the edits object is gone, so the callback holds a guarded
        // pointer and then does nothing.
        QPointer<ChatHistoryEdits> edits(m_edits);
        return make(
            [edits](bool confirmed) {
                if (edits)
                    edits->finishDelete(confirmed);
            },
            parent);
    });
}

void ChatHistoryLayers::presentRename()
{
    const bool editing = m_edits->chatRightData().editSession();
    // Must come before the view is made, which starts from newSessionName(). It is skipped while
    // the dialog is already open, so a further change does not begin the rename again.
    if (editing && !m_rename.container->isPresented())
        m_edits->beginRename();
    presentLayer(m_rename, editing, [this](QWidget *parent) -> QWidget * {
        const auto &make = HomeViewSeams::shared().historyEditView;
        if (!make)
            return nullptr;
        QPointer<ChatHistoryEdits> edits(m_edits);
        return make({m_edits->newSessionName(),
                     [edits](const QString &title) {
                         if (edits)
                             edits->setNewSessionName(title);
                     },
                     [edits](bool confirmed) {
                         if (edits)
                             edits->finishRename(confirmed);
                     }},
                    parent);
    });
}
