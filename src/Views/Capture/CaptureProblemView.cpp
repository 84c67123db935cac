/*
 * Turns a capture problem into a small window with a heading, an explanation and a button that
 * closes it. The two static text functions choose the wording from the problem, and the
 * constructor lays it out once. showWindow puts the view into a GuideWindow, and the view closes
 * whatever window it ends up in. The window is found again by its identifier, so no pointer to it
 * is stored here.
 */
#include "Views/Capture/CaptureProblemView.h"

#include "Views/Guides/GuideButton.h"
#include "Views/Guides/GuideWindow.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// An upper limit for the label's lines; a translation that needs more than 12 would exceed it.
constexpr int anyLines = 12;
// The button fills the content width: 300 less the side margins of 16 each is 268.
constexpr QSize buttonSize(268, 33);

// A label named title inside the button matches the first rule too. The longer selector in the
// last rule is more specific, so it wins there and gives the button its own colour and a normal
// weight.
const char *viewStyle = R"(
#title { color: @mac-text-header; font-size: 14px; font-weight: 700; }
#explanation { color: @mac-text-header; font-size: 14px; }
#ok QLabel#title { color: @mac-text-userchat; font-size: 14px; font-weight: 400; }
)";
} // namespace

CaptureProblemView::CaptureProblemView(CaptureProblem problem, QWidget *parent)
    : QWidget(parent)
    , m_ok(new GuideButton(QStringLiteral("ok"), tr("OK"), QMargins(),
                           {QStringLiteral("mac-system-btn"), QString(), false, 8, QString(), 0}))
{
    setObjectName(QStringLiteral("CaptureProblemContent"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    // Only the width is fixed, since the explanations differ in length and need different heights.
    setFixedWidth(fixedWidth);
    m_ok->setFixedSize(buttonSize);
    m_ok->centreTitle();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);
    auto *logo = new QLabel;
    logo->setPixmap(NamedImage::pixmap(QStringLiteral("permissionsLogo"), {}, devicePixelRatioF()));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *heading = new QLabel(title(problem));
    heading->setObjectName(QStringLiteral("title"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *text = new LineLimitedLabel(explanation(problem), anyLines);
    text->setObjectName(QStringLiteral("explanation"));
    text->setAlignment(Qt::AlignHCenter);
    text->setLineSpacing(4);
    column->addWidget(text);
    column->addSpacing(16);
    column->addWidget(m_ok, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    // window() is looked up when the key or button is pressed. During construction the view is not
    // yet inside its GuideWindow, so a window taken here would be the view itself.
    onKeyboardShortcuts(this, {QKeySequence(Qt::Key_Escape)}, [this](const QKeySequence &) { window()->close(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { window()->close(); });
}

// Two problems have a heading of their own; the other three leave the switch and share the general
// one. With no default label, a compiler can warn when a new problem is not handled.
QString CaptureProblemView::title(CaptureProblem problem)
{
    switch (problem) {
    case CaptureProblem::noPortal:
        return tr("Screen Capture Unavailable");
    case CaptureProblem::declined:
        return tr("Screen Capture Declined");
    case CaptureProblem::failed:
    case CaptureProblem::timedOut:
    case CaptureProblem::badPicture:
        break;
    }
    return tr("Screen Capture Failed");
}

// The wording says what the user can do next, so it differs for each problem, even where the
// heading is shared. A value outside the enumeration gives an empty text.
QString CaptureProblemView::explanation(CaptureProblem problem)
{
    switch (problem) {
    case CaptureProblem::noPortal:
        return tr("Screen capture needs the desktop portal (xdg-desktop-portal and your desktop's back end). "
                  "Install both, then try again.");
    case CaptureProblem::declined:
        return tr("The desktop did not let Orbel take a screenshot. To allow it, click the screenshot button "
                  "again and choose Allow when your desktop asks. If it no longer asks, allow screenshots for "
                  "Orbel in your desktop's privacy settings.");
    case CaptureProblem::failed:
        return tr("Your desktop could not take the screenshot. If screenshots were declined for Orbel before, "
                  "allow them in your desktop's privacy settings; otherwise try again.");
    case CaptureProblem::timedOut:
        return tr("Your desktop did not answer the screenshot request within a minute. Try again.");
    case CaptureProblem::badPicture:
        return tr("Your desktop's portal gave a picture Orbel cannot use (not an image, or not the size of "
                  "your screens), so nothing was attached. Try again.");
    }
    return {};
}

// The old window is closed instead of reused because the view sets its texts only in the
// constructor. The returned window is the new one, already told to show itself.
QWidget *CaptureProblemView::showWindow(CaptureProblem problem)
{
    if (QWidget *old = findWindow())
        old->close();
    auto *window = new GuideWindow(QLatin1String(windowIdentifier), QStringLiteral("mac-bg-popup"),
                                   new CaptureProblemView(problem), false);
    window->showOnPointerScreen(QString());
    return window;
}

QWidget *CaptureProblemView::findWindow()
{
    return GuideWindow::find(QLatin1String(windowIdentifier));
}
