/*
 * Builds the bar once and afterwards only updates its two hints: hintsChanged from the ask model
 * runs follow, which reads the Esc title and the Run Action state again. Clicks leave by two ways,
 * Esc through the manager's key subject and Run Action as a signal that does nothing until the
 * owner connects it.
 */
#include "Views/QuickAsk/BottomKeyboardShortcutView.h"

#include "Models/QuickAsk/FastSmartAskModel.h"
#include "Views/Chat/Header/WebAccessView.h"
#include "Views/QuickAsk/KeyHintButton.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>

BottomKeyboardShortcutView::BottomKeyboardShortcutView(FastSmartAskModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_webAccess(new WebAccessView(WebAccessViewType::fastSearch, this))
    , m_escape(new KeyHintButton(model.escapeTitle(), {tr("esc")}, 6, this))
    , m_runAction(new KeyHintButton(tr("Run Action"), {QStringLiteral("⏎")}, 2, this))
{
    setObjectName(QStringLiteral("BottomKeyboardShortcutView"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(41);
    ThemedStyleSheet::apply(this, QStringLiteral("#BottomKeyboardShortcutView { background: @mac-bg-w3; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_webAccess);
    row->addStretch(1);
    row->addWidget(m_escape);
    auto *line = new QWidget(this);
    line->setObjectName(QStringLiteral("keyHintLine"));
    line->setAttribute(Qt::WA_StyledBackground);
    line->setFixedSize(1, 14);
    ThemedStyleSheet::apply(line, QStringLiteral("#keyHintLine { background: @mac-bg-b1; }"));
    row->addSpacing(8);
    row->addWidget(line);
    row->addSpacing(8);
    row->addWidget(m_runAction);
    row->addSpacing(20);

    // The manager is fetched from the model at each click; the model is held by reference and must
    // be alive then.
    connect(m_escape, &QAbstractButton::clicked, this,
            [this] { m_model.manager().keyDownSubject.send(QuickAskDesktop::keyEscape); });
    connect(m_runAction, &QAbstractButton::clicked, this, &BottomKeyboardShortcutView::runActionClicked);
    connect(&model, &FastSmartAskModel::hintsChanged, this, &BottomKeyboardShortcutView::follow);
    // The title was given at construction but the enabled state was not, so it is set here before
    // any signal comes.
    follow();
}

void BottomKeyboardShortcutView::follow()
{
    m_escape->setTitle(m_model.escapeTitle());
    m_runAction->setEnabled(m_model.runActionEnabled());
}
