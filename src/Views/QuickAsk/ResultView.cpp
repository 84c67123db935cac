/*
 * Lays out the result header and the card that holds a borrowed answer page, and keeps both in
 * step with a ResultViewModel. The buttons call the model directly; the model's change signal runs
 * follow(), which reads the whole state again and pushes it to the header and the page. The page
 * may be absent, in which case the header still works. Because the page becomes a child of the
 * card, handBack() has to run before this view is destroyed if the page is to outlive it.
 */
#include "Views/QuickAsk/ResultView.h"

#include "Models/QuickAsk/ResultViewModel.h"
#include "Views/Chat/Transcript/KSResultWebView.h"
#include "Views/QuickAsk/TranslateLanguageView.h"
#include "Widgets/Buttons/ContentButton.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Translates the model's status into the web page's own enum. The switch has no default, so a
// compiler can warn when a status is added; the last return covers a value outside the enum.
KSResultWebView::ChatStatusType pageStatus(ResultViewModel::ChatStatus status)
{
    switch (status) {
    case ResultViewModel::ChatStatus::none:
        return KSResultWebView::ChatStatusType::none;
    case ResultViewModel::ChatStatus::waitReceive:
        return KSResultWebView::ChatStatusType::waitReceive;
    case ResultViewModel::ChatStatus::receiving:
        return KSResultWebView::ChatStatusType::receiving;
    case ResultViewModel::ChatStatus::finish:
        return KSResultWebView::ChatStatusType::finish;
    }
    return KSResultWebView::ChatStatusType::none;
}

// Adding the image and text to the button's layout makes the button their parent. Callers may
// therefore pass widgets created without one, as the Copy button does.
ContentButton *labelButton(const QString &objectName, NamedImageLabel *image, QLabel *text, QWidget *parent)
{
    auto *button = new ContentButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(image);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text);
    return button;
}
} // namespace

ResultView::ResultView(FastSmartSearchManage &manager, SettingsStore &defaults, KSResultWebView *answerPage,
                       std::function<void()> copied, QWidget *parent)
    : QWidget(parent)
    , m_model(new ResultViewModel(
          manager, defaults,
          // Plain text only.
          [](const QString &text) { QGuiApplication::clipboard()->setText(text); }, std::move(copied), this))
    , m_answerPage(answerPage)
    , m_header(new QWidget(this))
{
    setObjectName(QStringLiteral("ResultView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header->setObjectName(QStringLiteral("resultHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(12, 0, 12, 0);
    headerRow->setSpacing(12);
    auto *title = new QLabel(tr("Result"), m_header);
    title->setObjectName(QStringLiteral("resultTitle"));
    headerRow->addWidget(title);
    // Decided once, at construction; a view built for another kind of prompt keeps a null picker
    // for its whole life.
    if (m_model->showsTranslate()) {
        m_picker = new TranslateLanguageView(manager, defaults, m_header);
        headerRow->addWidget(m_picker);
    }
    headerRow->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    // The image and its text start blank; follow() fills them before the constructor ends.
    m_stopRetryImage = new NamedImageLabel(QString(), {}, m_header);
    m_stopRetryText = new QLabel(m_header);
    m_stopRetryText->setObjectName(QStringLiteral("stopRetryText"));
    m_stopRetry = labelButton(QStringLiteral("stopRetry"), m_stopRetryImage, m_stopRetryText, m_header);
    buttons->addWidget(m_stopRetry);
    m_copy = labelButton(QStringLiteral("copyAnswer"), new NamedImageLabel(QStringLiteral("copy_icon")),
                         new QLabel(tr("Copy")), m_header);
    buttons->addWidget(m_copy);
    headerRow->addLayout(buttons);
    auto *headerMargin = new QHBoxLayout;
    headerMargin->setContentsMargins(12, 0, 12, 0);
    headerMargin->addWidget(m_header);
    column->addLayout(headerMargin);

    auto *card = new QWidget(this);
    card->setObjectName(QStringLiteral("answerCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    if (answerPage) {
        answerPage->setParent(card);
        cardColumn->addWidget(answerPage);
        // Changing a widget's parent hides it, and handBack() hides the page as well, so a page
        // that has been lent before needs this call to appear.
        answerPage->show();
    }
    auto *cardMargin = new QHBoxLayout;
    cardMargin->setContentsMargins(12, 0, 12, 16);
    cardMargin->addWidget(card);
    column->addLayout(cardMargin);

    ThemedStyleSheet::apply(
        this, QStringLiteral("#resultHeader { background: @mac-bg-b1; } "
                             "#answerCard { background: @mac-bg-1; border-bottom-left-radius: 8px; "
                             "border-bottom-right-radius: 8px; } "
                             "#resultTitle, #copyAnswer QLabel { color: @mac-text-header; font-size: 14px; } "
                             "#stopRetryText { color: @mac-text-header; font-size: 14px; } "
                             "#stopRetryText[tone=\"stop\"] { color: @mac-main-default; }"));
    connect(m_stopRetry, &ContentButton::clicked, m_model, &ResultViewModel::stopOrRetry);
    connect(m_copy, &ContentButton::clicked, m_model, &ResultViewModel::copy);
    connect(m_model, &ResultViewModel::changed, this, &ResultView::follow);
    // The first fill, as the signal connected above reports only later changes.
    follow();
}

void ResultView::follow()
{
    m_header->setFixedHeight(m_model->headerHeight());
    const ResultViewModel::Label label = m_model->stopRetryLabel();
    m_stopRetryImage->setImageName(label.image);
    m_stopRetryText->setText(label.text);
    // The "tone" property is what the style sheet's [tone="stop"] rule matches: a label in
    // "mac-main-default" gets "stop" and that colour, and any other gets "retry" and the normal
    // header colour.
    m_stopRetryText->setProperty("tone", label.color == QLatin1String("mac-main-default") ? "stop" : "retry");
    // Qt does not apply property selectors again when a dynamic property changes. Without unpolish
    // and polish the text would keep its former colour.
    m_stopRetryText->style()->unpolish(m_stopRetryText);
    m_stopRetryText->style()->polish(m_stopRetryText);
    // Nothing to stop or retry before an ask.
    m_stopRetry->setVisible(!label.text.isEmpty());
    m_copy->setVisible(m_model->canCopy());
    // The pointer is null when no page was lent, after handBack(), and also if the page was
    // deleted elsewhere, since QPointer clears itself.
    if (!m_answerPage)
        return;
    // The status goes last, so the page already holds the matching error fields and text when it
    // is told of a new state.
    m_answerPage->setIsError(m_model->isError());
    m_answerPage->setErrorType(m_model->errorType());
    m_answerPage->setErrorAction(m_model->errorAction());
    m_answerPage->setMsg(m_model->resultText());
    m_answerPage->setChatStatus(pageStatus(m_model->chatStatus()));
}

// Moves the page out of the card, whose destruction would otherwise delete it as a child. Clearing
// the pointer makes later follow() calls leave the page alone and turns a second call into a
// no-op.
void ResultView::handBack(QWidget *keeper)
{
    if (!m_answerPage)
        return;
    m_answerPage->hide();
    m_answerPage->setParent(keeper);
    m_answerPage = nullptr;
}
