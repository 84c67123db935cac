/*
 * Shows a fixed disclaimer with a confirming button and manages the window it lives in. The view
 * is only the content: showWindow wraps a new one in a ShakeableWindow, and the button closes that
 * window through the static closeWindow. No pointer to the window is kept; the static methods find
 * it by its identifier, so clearing the object name is what takes a window out of their reach.
 */
#include "Views/Bots/RobotPolicyView.h"

#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/ShakeableWindow.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The @ names are not Qt style sheet syntax, so this text has to go through
// ThemedStyleSheet::apply and cannot be set directly.
const char *viewStyle = R"(
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
#disclaimer { color: @mac-text-light; font-size: 14px; }
#understand { color: @mac-bg-1; background: @mac-text-header; font-size: 14px; border-radius: 6px;
              padding: 9px 24px; border: 2px solid transparent; }
)";
} // namespace

RobotPolicyView::RobotPolicyView(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(windowWidth, windowHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 1, 0, 32);
    column->setSpacing(0);

    auto *text = new QLabel(disclaimerText());
    text->setObjectName(QStringLiteral("disclaimer"));
    // Translations are shown literally, even if one contains characters that look like markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    auto *inset = new QWidget;
    auto *insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(26, 0, 26, 0);
    insetLayout->addWidget(text);
    // Takes up spare height when the text is shorter than the viewport, so the text stays at the
    // top.
    insetLayout->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("disclaimerScroll"));
    // The content follows the viewport's width, which makes the label wrap. Without this the text
    // could run wider than the view, where no horizontal bar would reach it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(inset);
    // The stretch gives the text the height left over by the gap, the button and the margins.
    column->addWidget(scroll, 1);
    column->addSpacing(40);

    auto *understand = new QPushButton(tr("I understand"));
    understand->setObjectName(QStringLiteral("understand"));
    understand->setCursor(Qt::PointingHandCursor);
    understand->setDefault(true);
    connect(understand, &QPushButton::clicked, this, &RobotPolicyView::closeWindow);
    column->addWidget(understand, 0, Qt::AlignHCenter);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
}

// Each paragraph is translated on its own, in the language active at the call. The constructor
// reads the result once, so an open window keeps its text if the language changes later.
QString RobotPolicyView::disclaimerText()
{
    const QStringList paragraphs{
        tr("Data Source: Our robot primarily relies on the support provided by OpenAI to provide answers and "
           "information. OpenAI is a company with significant influence in the field of artificial "
           "intelligence. Our robot uses the data and models provided by OpenAI to provide accurate and "
           "useful answers."),
        tr("Disclaimer: While our robot strives to provide accurate and comprehensive content when answering "
           "questions and providing information, we must explicitly point out that the robot's answers are "
           "based solely on the data and algorithms it has been trained on, and cannot guarantee absolute "
           "accuracy and completeness."),
        tr("Our robot is trained on a wide range of datasets, which include data from multiple sources, "
           "including but not limited to academic research, public databases, industry reports, and trusted "
           "news media. Although we strive to ensure that the data sources used are accurate, reliable, and "
           "reasonably verified, due to the complexity and diversity of the data, we cannot guarantee that "
           "the answers and information provided are always accurate."),
        tr("Our robot is not human, it cannot understand context, emotions, and subjectivity like humans. "
           "Therefore, when using the information provided by our robot, users should judge and evaluate its "
           "reliability on their own, and seek professional advice when necessary."),
        tr("We are not responsible for any loss or damage caused by the use of the information provided by "
           "the robot. Users should bear the risk of using the robot's information and take appropriate "
           "measures when necessary."),
        tr("Please note that we reserve the right to change and update the data source and disclaimer at any "
           "time to ensure that our robot always provides services based on the latest and most reliable "
           "data.")};
    return paragraphs.join(QStringLiteral("\n\n"));
}

// An open disclaimer is replaced, not brought forward, so the new one appears on the screen where
// the pointer is now.
void RobotPolicyView::showWindow()
{
    if (ShakeableWindow *open = findWindow()) {
        // Gone from the list at once, so the new window is the one findWindow sees.
        open->setObjectName(QString());
        open->close();
    }
    auto *window = new ShakeableWindow(QString::fromLatin1(windowIdentifier), QStringLiteral("mac-bg-popup"),
                                       new RobotPolicyView);
    // Set before show(), because changing window flags hides a window that is already visible.
    window->setWindowFlag(Qt::WindowStaysOnTopHint);
    window->setWindowTitle(QString());
    // The size is settled before centring, so the position fits the size that is shown.
    window->adjustSize();
    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

// Null also when the window found under the identifier is not a ShakeableWindow, since the cast
// then fails.
ShakeableWindow *RobotPolicyView::findWindow()
{
    return qobject_cast<ShakeableWindow *>(TopLevelWindow::named(QLatin1String(windowIdentifier)));
}

// The name is cleared before closing, as in showWindow, so a lookup made while the closed window
// still exists does not return it. A repeated call therefore finds nothing and does nothing.
void RobotPolicyView::closeWindow()
{
    if (ShakeableWindow *open = findWindow()) {
        open->setObjectName(QString());
        open->close();
    }
}
