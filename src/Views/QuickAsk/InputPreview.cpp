/*
 * Shows the text about to be asked and rebuilds it as the input changes. The manager's `changed`
 * signal also reports things other than the input, so `m_lastInput` filters it before `refresh`
 * asks ResultPreviewText for the new text. Construction and each show made by the program refresh
 * as well, and `detach` cuts the signal when the page is replaced.
 */
#include "Views/QuickAsk/InputPreview.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/ResultPreviewText.h"
#include "Views/QuickAsk/TranslateLanguageView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

// The stored text starts as a bare pair of quotes. It stays so if an ask is running at this point,
// because `refresh` then returns without touching it.
InputPreview::InputPreview(FastSmartSearchManage &manager, SettingsStore &defaults, QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_previewText(QStringLiteral("\"\""))
    , m_lastInput(manager.resultPageInput())
    , m_text(new QLabel)
{
    setObjectName(QStringLiteral("InputPreview"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    AIPrompt *prompt = manager.aiPrompt();
    // The prompt is read once for the layout, so the language row is there or not for the whole
    // life of the widget; `m_rowLabel` and `m_picker` stay null without it.
    if (ResultPreviewText::isTranslate(prompt)) {
        auto *row = new QWidget(this);
        row->setFixedHeight(44);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        m_rowLabel = new QLabel(ResultPreviewText::translateRowLabel(prompt) + QLatin1Char(':'), row);
        m_rowLabel->setObjectName(QStringLiteral("inputPreviewRowLabel"));
        ThemedStyleSheet::apply(m_rowLabel,
                                QStringLiteral("QLabel { color: @mac-text-header; font-size: 14px; }"));
        rowLayout->addWidget(m_rowLabel);
        m_picker = new TranslateLanguageView(manager, defaults, row);
        rowLayout->addWidget(m_picker);
        rowLayout->addStretch(1);
        column->addWidget(row);
    } else {
        column->addSpacing(16);
    }

    auto *box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("inputPreviewBox"));
    box->setFixedHeight(108);
    box->setWidgetResizable(true);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFrameShape(QFrame::NoFrame);
    m_text->setObjectName(QStringLiteral("inputPreviewText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setContentsMargins(12, 12, 12, 12);
    // The scroll area takes ownership of the label, which was made without a parent.
    box->setWidget(m_text);
    ThemedStyleSheet::apply(
        box, QStringLiteral("#inputPreviewBox { background: @mac-bg-b1; border-radius: 10px; } "
                            "#inputPreviewText { background: transparent; "
                            "color: @mac-text-subtitle; font-size: 14px; }"));
    // The viewport's own fill would cover the rounded background the style sheet gives the box.
    box->viewport()->setAutoFillBackground(false);
    column->addWidget(box);
    column->addSpacing(16);

    connect(&manager, &FastSmartSearchManage::changed, this, [this] {
        if (m_manager.resultPageInput() == m_lastInput)
            return;
        // The input is noted even when `refresh` declines during an ask, so text typed meanwhile
        // appears with the next input change or show.
        m_lastInput = m_manager.resultPageInput();
        refresh();
    });
    refresh();
}

void InputPreview::detach()
{
    disconnect(&m_manager, nullptr, this, nullptr);
}

void InputPreview::refresh()
{
    // While an answer is being asked the preview keeps what it shows.
    if (m_manager.askStatusType.value() == FastSmartSearchManage::AskStatusType::ask)
        return;
    // `m_previewText` keeps its carriage returns for callers; only the label's copy is changed.
    m_previewText = ResultPreviewText::inputPreview(m_manager.aiPrompt(), m_manager.resultPageInput());
    // The carriage return breaks the line on screen.
    m_text->setText(QString(m_previewText).replace(QChar(13), QChar::LineFeed));
}

void InputPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        refresh();
}
