/*
 * Builds the notice that sends the user to the system's screen recording setting, and puts it in a
 * window of its own. The constructor lays everything out in one column and routes both buttons and
 * the Esc key into the model, so the view decides nothing itself. The model gets a callback for
 * closing the window. showWindow() and findWindow() share one identifier to look an open window
 * up, so no pointer to it is kept here.
 */
#include "Views/Capture/ScreenPermissionsView.h"

#include "Views/Guides/GuideButton.h"
#include "Views/Guides/GuideWindow.h"
#include "Widgets/Buttons/KeyboardShortcutButton.h"
#include "Widgets/LineLimitedLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int anyLines = 10;
// The width is what the column leaves inside its side margins: fixedWidth 300 - 16 - 16 = 268.
// Change them together.
constexpr QSize buttonSize(268, 33);

// The bare #title rule also matches a label of that name inside a button. The #open and #cancel
// rules are more specific, so they win there and bring the weight from 700 down to 400.
const char *viewStyle = R"(
#title { color: @mac-text-header; font-size: 14px; font-weight: 700; }
#explanation { color: @mac-text-header; font-size: 14px; }
#open QLabel#title { color: @mac-text-userchat; font-size: 14px; font-weight: 400; }
#cancel QLabel#title { color: @mac-text-header; font-size: 14px; font-weight: 400; }
)";

// The button is made without a parent; adding it to the column hands it to the view that owns the
// layout.
GuideButton *button(const QString &name, const QString &title, const QString &fill)
{
    auto *made = new GuideButton(name, title, QMargins(), {fill, QString(), false, 8, QString(), 0});
    made->setFixedSize(buttonSize);
    made->centreTitle();
    return made;
}
} // namespace

// The callback looks window() up when it runs, not now: a view built without a parent is still its
// own window at this point.
ScreenPermissionsView::ScreenPermissionsView(AppContext &context, QWidget *parent)
    : QWidget(parent)
    , m_model(context, [this] { window()->close(); })
    , m_open(button(QStringLiteral("open"), tr("Open System Perferences"), QStringLiteral("mac-system-btn")))
    , m_cancel(button(QStringLiteral("cancel"), tr("Cancel"), QStringLiteral("mac-bg-b1")))
{
    setObjectName(QStringLiteral("ScreenPermissionsContent"));
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    setFixedWidth(fixedWidth);

    auto *column = new QVBoxLayout(this);
    // No bottom margin: the spacing added after the last button leaves the 16 points below it.
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(0);
    auto *logo = new QLabel;
    logo->setPixmap(NamedImage::pixmap(QStringLiteral("permissionsLogo"), {}, devicePixelRatioF()));
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *title = new QLabel(tr("Permission Required"));
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *explanation =
        new LineLimitedLabel(tr("To take a screenshot, go to System Settings > Privacy & Security > Screen "
                                "Recording and turn on the toggle for Orbel."),
                             anyLines);
    explanation->setObjectName(QStringLiteral("explanation"));
    explanation->setAlignment(Qt::AlignHCenter);
    explanation->setLineSpacing(4);
    column->addWidget(explanation);
    column->addSpacing(16);
    column->addWidget(m_open, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(m_cancel, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    // Esc closes the window as Cancel does.
    onKeyboardShortcuts(this, {QKeySequence(Qt::Key_Escape)},
                        [this](const QKeySequence &) { m_model.cancel(); });
    connect(m_open, &QPushButton::clicked, this, [this] { m_model.openSystemSettings(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.cancel(); });
}

QWidget *ScreenPermissionsView::showWindow(AppContext &context)
{
    if (QWidget *old = findWindow())
        old->close();
    auto *window = new GuideWindow(QLatin1String(windowIdentifier), QStringLiteral("mac-bg-popup"),
                                   new ScreenPermissionsView(context), false);
    window->showOnPointerScreen(QString());
    return window;
}

QWidget *ScreenPermissionsView::findWindow()
{
    return GuideWindow::find(QLatin1String(windowIdentifier));
}
