/*
 * Lays out the key hints of the bar and ties each to the action of its key. What they show is
 * decided in BottomHotKeyTipModel, whose changed signal runs follow to copy the state to the hints
 * and the shortcut. The input's state object feeds live text to the model, is cleared at the
 * model's request, and carries a Run Action click as its own return signal.
 */
#include "Views/QuickAsk/BottomHotKeyTipView.h"

#include "Models/QuickAsk/BottomHotKeyTipModel.h"
#include "Views/QuickAsk/KeyHintButton.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/AICustomTextFieldStateData.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QShowEvent>

namespace {
// The gaps belong to the holder (8 + 1 + 8 = 17), so hiding the holder removes the line together
// with the space around it.
QWidget *divider(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    holder->setFixedWidth(17);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(8, 0, 8, 0);
    auto *line = new QWidget(holder);
    line->setObjectName(QStringLiteral("tipLine"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedSize(1, 14);
    ThemedStyleSheet::apply(line, QStringLiteral("#tipLine { background: @mac-bg-b1; }"));
    layout->addWidget(line);
    return holder;
}
} // namespace

// The model has to be initialised before the Esc hint, whose first title is read from it; the
// order of the member declarations in the class ensures this.
BottomHotKeyTipView::BottomHotKeyTipView(FastSmartSearchManage &manager,
                                         AICustomTextFieldStateData *inputStateData, QWidget *parent)
    : QWidget(parent)
    , m_model(new BottomHotKeyTipModel(manager, this))
    , m_inputStateData(inputStateData)
    , m_continue(new KeyHintButton(tr("Continue in chat"), {tr("Ctrl"), QStringLiteral("J")}, 6, this))
    , m_continueLine(divider(this))
    , m_escape(new KeyHintButton(BottomHotKeyTipModel::text(m_model->escType()), {tr("esc")}, 6, this))
    , m_runAction(new KeyHintButton(tr("Run Action"), {QStringLiteral("⏎")}, 2, this))
    // The panel's own shortcut, enabled only while the hint shows.
    , m_shortcut(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this))
{
    setObjectName(QStringLiteral("BottomHotKeyTipView"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(41);
    ThemedStyleSheet::apply(this, QStringLiteral("#BottomHotKeyTipView { background: @mac-bg-w3; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    row->addWidget(m_continue);
    row->addWidget(m_continueLine);
    row->addWidget(m_escape);
    row->addWidget(divider(this));
    row->addWidget(m_runAction);
    row->addSpacing(20);
    // Works wherever the focus is in the window, not just inside the bar.
    m_shortcut->setContext(Qt::WindowShortcut);

    connect(m_continue, &QAbstractButton::clicked, m_model, &BottomHotKeyTipModel::continueInChat);
    connect(m_shortcut, &QShortcut::activated, m_model, &BottomHotKeyTipModel::continueInChat);
    // Holds the manager by reference, so the manager must be alive whenever the hint is clicked.
    connect(m_escape, &QAbstractButton::clicked, this,
            [&manager] { manager.keyDownSubject.send(QuickAskDesktop::keyEscape); });
    connect(m_runAction, &QAbstractButton::clicked, this,
            [this] { Q_EMIT m_inputStateData->returnKeySubject(m_inputStateData); });
    connect(inputStateData, &AICustomTextFieldStateData::realTimeInputSubject, m_model,
            &BottomHotKeyTipModel::setRealTimeInput);
    connect(m_model, &BottomHotKeyTipModel::clearInputRequested, inputStateData,
            &AICustomTextFieldStateData::clear);
    connect(m_model, &BottomHotKeyTipModel::changed, this, &BottomHotKeyTipView::follow);
    follow();
}

void BottomHotKeyTipView::detach()
{
    // The model first: should detaching it emit changed, follow could switch the shortcut on
    // again, and the line after it has the last word.
    m_model->detach();
    m_shortcut->setEnabled(false);
}

void BottomHotKeyTipView::follow()
{
    const bool continues = m_model->showsContinueInChat();
    m_continue->setVisible(continues);
    m_continueLine->setVisible(continues);
    // The shortcut belongs to the bar, not to the hint, so hiding the hint would leave Ctrl+J
    // working.
    m_shortcut->setEnabled(continues);
    m_escape->setTitle(BottomHotKeyTipModel::text(m_model->escType()));
    m_runAction->setEnabled(m_model->runActionEnabled());
    m_runAction->setHoverAllowed(m_model->runActionHoverAllowed());
}

void BottomHotKeyTipView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows made by the program count, not those from the window system.
    if (!event->spontaneous())
        m_model->appeared();
}
