/*
 * Puts the two sign-in steps in one stack above the terms links and lets the shared
 * SignInSheetModel choose between them. Both steps are built once and stay alive; refresh() runs
 * on the model's changed signal and only switches the page, so a step keeps its widgets while the
 * other shows. Link clicks, the sheet's appearing and stray mouse presses go straight to the
 * model.
 */
#include "Views/Login/KSSignInAccountView.h"

#include "Models/Login/SignInSheetModel.h"
#include "Views/Login/SignInAccountStep.h"
#include "Views/Login/SignInCodeStep.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const char *sheetStyle = R"(
KSSignInAccountView { background: @mac-signin-right; }
.termsText { color: @grey_txt; font-size: 14px; }
.termsLink { color: @mac-premium; font-size: 14px; border: 1px solid transparent; border-radius: 3px; }
)";

QPushButton *linkButton(const QString &text)
{
    auto *button = new QPushButton(text);
    PlainBorderlessButtonStyle::apply(button);
    // The style rules that start with a dot match this "class" property, so several widgets can
    // share one rule.
    button->setProperty("class", QStringLiteral("termsLink"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel *termsText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setProperty("class", QStringLiteral("termsText"));
    return label;
}
} // namespace

KSSignInAccountView::KSSignInAccountView(SignInSheetModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_steps(new QStackedWidget)
    , m_account(new SignInAccountStep(model))
    , m_code(new SignInCodeStep(model))
    , m_terms(linkButton(tr("Terms of Service")))
    , m_privacy(linkButton(tr("Privacy Policy.")))
{
    // A QWidget subclass paints no style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setMinimumWidth(minimumWidth);
    // `height` is the class's constant, 540, which hides QWidget::height().
    setFixedHeight(height);
    ThemedStyleSheet::apply(this, QString::fromLatin1(sheetStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_steps->addWidget(m_account);
    m_steps->addWidget(m_code);
    column->addWidget(m_steps);
    column->addSpacing(35);

    auto *terms = new QVBoxLayout;
    terms->setSpacing(2);
    terms->addWidget(termsText(tr("By continuing, you agree to Orbel’s")), 0, Qt::AlignHCenter);
    auto *links = new QHBoxLayout;
    links->setSpacing(4);
    links->addStretch();
    links->addWidget(m_terms);
    links->addWidget(termsText(tr("and")));
    links->addWidget(m_privacy);
    links->addStretch();
    terms->addLayout(links);
    column->addLayout(terms);
    column->addSpacing(34);
    column->addStretch();

    connect(m_terms, &QPushButton::clicked, &m_model, &SignInSheetModel::openTermsOfService);
    connect(m_privacy, &QPushButton::clicked, &m_model, &SignInSheetModel::openPrivacyPolicy);
    connect(&m_model, &SignInSheetModel::changed, this, &KSSignInAccountView::refresh);
    refresh();
}

void KSSignInAccountView::refresh()
{
    // The cast gives both branches one type; pointers to two different step classes have none in
    // common by themselves.
    m_steps->setCurrentWidget(m_model.isInputPhoneCode() ? static_cast<QWidget *>(m_code) : m_account);
}

void KSSignInAccountView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; only a
    // show by the program counts as the sheet appearing.
    if (!event->spontaneous())
        m_model.sheetAppeared();
}

void KSSignInAccountView::mousePressEvent(QMouseEvent *event)
{
    // Accepted, so that the press does not go on to the parent widget.
    event->accept();
    m_model.closeEditingAndPicker();
}
