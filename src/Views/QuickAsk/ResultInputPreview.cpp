/*
 * Shows the asked question in two forms that share one card, with one of them visible at a time.
 * follow() copies the question and the prompt's title from the manager into both forms, and
 * setExpanded() switches between them. The expanded text area has a fixed height that fitText()
 * works out from the wrapped text, so it is computed again when the text changes, when the form
 * opens and when an open card is resized. Copying reads the question from the manager and not from
 * the labels.
 */
#include "Views/QuickAsk/ResultInputPreview.h"

#include "Models/QuickAsk/FastSmartSearchManage.h"
#include "Models/QuickAsk/ResultPreviewText.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// Used for both the collapsed line and the expanded title row, so the top row keeps its height
// when the form changes.
constexpr int kRowHeight = 37;
constexpr int kMaxLines = 3;

ContentButton *imageButton(const QString &objectName, const QString &image, QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(objectName);
    auto *layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NamedImageLabel(image, {}, button));
    return button;
}
} // namespace

// Members are initialised in the order the class declares them, so the two form widgets must stay
// declared ahead of the labels and buttons that take them as parents.
ResultInputPreview::ResultInputPreview(FastSmartSearchManage &manager, std::function<void()> copied,
                                       QWidget *parent)
    : QWidget(parent)
    , m_manager(manager)
    , m_copied(std::move(copied))
    , m_collapsedForm(new QWidget(this))
    , m_expandedForm(new QWidget(this))
    , m_line(new QLabel(m_collapsedForm))
    , m_expand(
          imageButton(QStringLiteral("previewExpand"), QStringLiteral("chevron_white_down"), m_collapsedForm))
    , m_title(new QLabel(m_expandedForm))
    , m_copy(new ContentButton(m_expandedForm))
    , m_textArea(new QPlainTextEdit(m_expandedForm))
    , m_collapse(
          imageButton(QStringLiteral("previewCollapse"), QStringLiteral("chevron_white_top"), m_expandedForm))
{
    setObjectName(QStringLiteral("ResultInputPreview"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 0, 12, 0);
    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("resultInputCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    outer->addWidget(card);
    ThemedStyleSheet::apply(
        card, QStringLiteral(
                  "#resultInputCard { background: @mac-bg-1; border-top-left-radius: 8px; "
                  "border-top-right-radius: 8px; } "
                  "QLabel#previewLine, QLabel#previewTitle { color: @mac-text-subtitle; font-size: 14px; } "
                  "#previewCopy QLabel { color: @mac-text-header; font-size: 14px; } "
                  "QPlainTextEdit { background: transparent; border: none; color: @mac-text-subtitle; "
                  "font-size: 14px; }"));
    auto *forms = new QVBoxLayout(card);
    forms->setContentsMargins(0, 0, 0, 0);
    forms->setSpacing(0);
    forms->addWidget(m_collapsedForm);
    forms->addWidget(m_expandedForm);

    m_collapsedForm->setFixedHeight(kRowHeight);
    auto *collapsed = new QHBoxLayout(m_collapsedForm);
    collapsed->setContentsMargins(12, 0, 12, 0);
    collapsed->setSpacing(12);
    m_line->setObjectName(QStringLiteral("previewLine"));
    // Plain text keeps a question that contains markup from being rendered as rich text.
    m_line->setTextFormat(Qt::PlainText);
    // With the Ignored policy the label's text width does not count in the layout, so a long
    // question is cut off instead of widening the card.
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    collapsed->addWidget(m_line, 1);
    collapsed->addWidget(m_expand);

    auto *expanded = new QVBoxLayout(m_expandedForm);
    expanded->setContentsMargins(0, 0, 0, 0);
    expanded->setSpacing(0);
    // Created without a parent; titleHolder takes it over in setLayout() below, and the widgets in
    // it are then children of titleHolder.
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(12, 0, 12, 0);
    m_title->setObjectName(QStringLiteral("previewTitle"));
    m_title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(m_title);
    titleRow->addStretch(1);
    m_copy->setObjectName(QStringLiteral("previewCopy"));
    auto *copyLabel = new QHBoxLayout(m_copy);
    copyLabel->setContentsMargins(0, 0, 0, 0);
    copyLabel->setSpacing(4);
    copyLabel->addWidget(new NamedImageLabel(QStringLiteral("copy_icon"), {}, m_copy));
    copyLabel->addWidget(new QLabel(tr("Copy"), m_copy));
    titleRow->addWidget(m_copy);
    auto *titleHolder = new QWidget(m_expandedForm);
    titleHolder->setFixedHeight(kRowHeight);
    titleHolder->setLayout(titleRow);
    expanded->addWidget(titleHolder);
    m_textArea->setReadOnly(true);
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setContentsMargins(8, 0, 10, 0);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    expanded->addWidget(m_textArea);
    auto *bottom = new QWidget(m_expandedForm);
    bottom->setFixedHeight(36);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(0, 0, 12, 0);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_collapse);
    expanded->addWidget(bottom);

    connect(m_expand, &ContentButton::clicked, this, [this] { setExpanded(true); });
    connect(m_collapse, &ContentButton::clicked, this, [this] { setExpanded(false); });
    connect(m_copy, &ContentButton::clicked, this, &ResultInputPreview::copyQuestion);
    connect(&manager, &FastSmartSearchManage::changed, this, &ResultInputPreview::follow);
    // Only the ask status collapses the card; other statuses leave the form as the user set it.
    manager.askStatusType.subscribe(this, [this](FastSmartSearchManage::AskStatusType status) {
        if (status == FastSmartSearchManage::AskStatusType::ask)
            setExpanded(false);
    });
    // Fills the labels at once, since the connections above report only later changes.
    follow();
    setExpanded(false);
}

// The null signal and slot act as wildcards, so every Qt signal connection from the manager to
// this card is cut. The labels keep the text they last showed.
void ResultInputPreview::detach()
{
    disconnect(&m_manager, nullptr, this, nullptr);
}

void ResultInputPreview::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_collapsedForm->setVisible(!expanded);
    m_expandedForm->setVisible(expanded);
    // While collapsed, resizes skip fitText(), so the height may belong to an old width and is
    // worked out again on opening.
    if (expanded)
        fitText();
}

void ResultInputPreview::follow()
{
    const QString question = m_manager.resultSearch().value_or(QString());
    // Line breaks and runs of spaces become single spaces, so a question of several lines fits the
    // one-line label. The text area and the copy keep the original.
    m_line->setText(question.simplified());
    m_title->setText(ResultPreviewText::askedTitle(m_manager.aiPrompt()) + QLatin1Char(':'));
    // The manager's signal can arrive with the question unchanged. Setting the same text again
    // would throw away the reader's selection and scroll position.
    if (m_textArea->toPlainText() != question) {
        m_textArea->setPlainText(question);
        fitText();
    }
}

void ResultInputPreview::fitText()
{
    // As high as the wrapped question, three lines at most; the rest scrolls.
    const QFontMetrics metrics(m_textArea->font());
    // Before the text area is laid out its viewport has no useful width, so the width is estimated
    // from the card: 24 is the outer margin of 12 on both sides, 18 the text area's 8 and 10. A
    // card 400 wide gives 358. The lower bound of 1 keeps the rectangle valid for a very narrow
    // card.
    const int width = qMax(1, m_textArea->viewport()->width() > 1 ? m_textArea->viewport()->width()
                                                                  : this->width() - 24 - 18);
    // The great height leaves the wrapped text unclipped when measured, and a single space stands
    // in for an empty question so that a line is still measured.
    const QRect bounds = metrics.boundingRect(
        QRect(0, 0, width, 100000), Qt::TextWordWrap,
        m_textArea->toPlainText().isEmpty() ? QStringLiteral(" ") : m_textArea->toPlainText());
    // Division rounding up, then limited to 1 to 3 lines. With a line spacing of 17, a text 40
    // high gives (40 + 16) / 17 = 3 lines; one 100 high gives 6, which is cut to 3.
    const int lines =
        qBound(1, (bounds.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing(), kMaxLines);
    // The document keeps its margin above and below the text; without this allowance the last line
    // would not fit. Three lines of 17 with a margin of 4 make 51 + 8 = 59.
    const int frame = int(m_textArea->document()->documentMargin() * 2);
    m_textArea->setFixedHeight(lines * metrics.lineSpacing() + frame);
}

void ResultInputPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width wraps the text differently, so the height has to follow.
    if (m_expanded)
        fitText();
}

void ResultInputPreview::copyQuestion()
{
    const std::optional<QString> question = m_manager.resultSearch();
    if (!question)
        return;
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    auto *mime = new QMimeData;
    mime->setText(*question);
    QGuiApplication::clipboard()->setMimeData(mime);
    // Calling an empty std::function would throw, so a card built without a callback just copies.
    if (m_copied)
        m_copied();
}
