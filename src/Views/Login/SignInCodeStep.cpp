#include "Views/Login/SignInCodeStep.h"

#include "Models/Login/SignInSheetModel.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const char *stepStyle = R"(
#codeTitle { color: @mac-text-header; font-size: 32px; font-weight: 700; }
#codeSubtitle { color: @mac-text-header; font-size: 16px; }
)";
} // namespace

SignInCodeStep::SignInCodeStep(SignInSheetModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_subtitle(new QLabel)
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(stepStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(40);
    auto *title = new QLabel(tr("Verification code"));
    title->setObjectName(QStringLiteral("codeTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(42);
    column->addSpacing(40);
    column->addWidget(title);
    column->addSpacing(8);
    m_subtitle->setObjectName(QStringLiteral("codeSubtitle"));
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setFixedHeight(24);
    column->addWidget(m_subtitle);
    column->addStretch();
    connect(&m_model, &SignInSheetModel::changed, this, &SignInCodeStep::refresh);
    refresh();
}

void SignInCodeStep::refresh()
{
    m_subtitle->setText(tr("Please enter the code sent to ") + m_model.codeSentToNumber());
}
