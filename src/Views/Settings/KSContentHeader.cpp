/*
 * Builds the title row of a settings page as a styled strip inside a column whose bottom margin
 * makes the space below it.
 */
#include "Views/Settings/KSContentHeader.h"

#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#contentHeaderBar { background: @mac-bg-3; }
#contentHeaderTitle { color: @mac-text-header; font-size: 14px; font-weight: 500; }
)";
} // namespace

KSContentHeader::KSContentHeader(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("contentHeaderBar"));
    // Without this attribute a plain QWidget would not paint the colour. The rule names this strip
    // alone, so the margin under it keeps the page's background.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(38);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    auto *title = new QLabel(text);
    title->setObjectName(QStringLiteral("contentHeaderTitle"));
    title->setTextFormat(Qt::PlainText);
    row->addWidget(title);
    row->addStretch();
    column->addWidget(bar);
}
