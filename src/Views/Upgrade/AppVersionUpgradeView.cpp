/*
 * Shows the new-version prompt and ties it to its model. showWindow() brings an open prompt
 * forward, or else wraps a new view in a window and centres it. The buttons only call the model,
 * which answers by signals: `changed` makes refresh() read the texts again, and `closeRequested`
 * closes the window. The view and the window's close guard refer to the model without owning it,
 * so the model must outlive both.
 */
#include "Views/Upgrade/AppVersionUpgradeView.h"

#include "Models/Upgrade/AppVersionUpgradeModel.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/ShakeableWindow.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The # rules match the object names set in the constructor and in label(), so a rename has to be
// made in both places. The @ names are not Qt style sheet syntax, which is why the text goes
// through ThemedStyleSheet::apply().
const char *viewStyle = R"(
AppVersionUpgradeView { background: @mac-bg-2; }
#picture { background: @mac-bg-1; }
#title { color: @mac-text-header; font-size: 24px; font-weight: 600; }
#version { color: @mac-btn3; font-size: 16px; font-weight: 700; }
#announcement { color: @mac-text-light2; font-size: 14px; }
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
#update { color: @mac-bg-light; background: @mac-btn3; font-size: 16px; font-weight: 700;
          border: 2px solid transparent; border-radius: 21px; padding: 0 78px; }
#later { color: @mac-text-subtitle; background: transparent; font-size: 12px; border: 1px solid transparent;
         border-radius: 4px; padding: 0 14px; }
)";

// The label starts without a parent; the layout it is added to gives it one.
QLabel *label(const QString &name, const QString &text = QString())
{
    auto *line = new QLabel(text);
    line->setObjectName(name);
    line->setAlignment(Qt::AlignCenter);
    return line;
}
} // namespace

AppVersionUpgradeView::AppVersionUpgradeView(AppVersionUpgradeModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_version(label(QStringLiteral("version")))
    , m_content(label(QStringLiteral("announcement")))
    , m_update(new QPushButton(tr("Update now")))
    , m_later(new QPushButton(tr("Maybe later")))
{
    setObjectName(QString::fromLatin1(identifier));
    // A QWidget subclass does not paint a style sheet background by itself; without this the rule
    // for the view would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setFixedWidth(fixedWidth);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *picture = new QWidget;
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAttribute(Qt::WA_StyledBackground);
    picture->setFixedHeight(180);
    auto *pictureLayout = new QVBoxLayout(picture);
    pictureLayout->addWidget(new NamedImageLabel(QStringLiteral("update_now_icon")), 0, Qt::AlignCenter);
    column->addWidget(picture);

    column->addSpacing(12);
    QLabel *title = label(QStringLiteral("title"), tr("Discover the new version"));
    title->setFixedHeight(36);
    column->addWidget(title);
    column->addSpacing(16);
    m_version->setFixedHeight(24);
    column->addWidget(m_version);
    column->addSpacing(4);

    m_content->setWordWrap(true);
    // Replaces the full centring from label(), so a short announcement starts at the top of its
    // area.
    m_content->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Any markup in the announcement shows as written instead of being interpreted.
    m_content->setTextFormat(Qt::PlainText);
    auto *scroll = new QScrollArea;
    // Keeps the inset as wide as the viewport, so the text wraps instead of running off sideways:
    // 444 - 75 - 76 leaves 293 for it, less any room a vertical scroll bar takes.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *inset = new QWidget;
    auto *insetLayout = new QVBoxLayout(inset);
    // 75.5 points each side in the design; whole pixels here.
    insetLayout->setContentsMargins(75, 0, 76, 0);
    insetLayout->addWidget(m_content);
    insetLayout->addStretch();
    scroll->setWidget(inset);
    scroll->setFixedHeight(announcementHeight);
    column->addWidget(scroll);

    column->addSpacing(36);
    m_update->setObjectName(QStringLiteral("update"));
    // Twice the border radius of 21 in the style, which makes the ends half circles; change the
    // two together.
    m_update->setFixedHeight(42);
    m_update->setCursor(Qt::PointingHandCursor);
    m_update->setDefault(true);
    column->addWidget(m_update, 0, Qt::AlignHCenter);
    column->addSpacing(12);
    m_later->setObjectName(QStringLiteral("later"));
    m_later->setFixedHeight(18);
    m_later->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_later, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    connect(m_update, &QPushButton::clicked, &m_model, &AppVersionUpgradeModel::updateNow);
    connect(m_later, &QPushButton::clicked, &m_model, &AppVersionUpgradeModel::maybeLater);
    connect(&m_model, &AppVersionUpgradeModel::changed, this, &AppVersionUpgradeView::refresh);
    // `changed` tells only of later changes, so the texts the model already has are read here.
    refresh();
}

void AppVersionUpgradeView::refresh()
{
    m_version->setText(m_model.versionText());
    // Line spacing 5 in the design: the label's own leading is close enough at 14 px.
    m_content->setText(m_model.content());
    // A hidden button gives up its row, but the spacings of 12 above and 24 below it remain.
    m_later->setVisible(m_model.offersLater());
}

void AppVersionUpgradeView::showWindow(AppVersionUpgradeModel &model)
{
    // With a prompt already open, the model passed in goes unused: the open window keeps the one
    // it was made with.
    if (ShakeableWindow *open = findWindow()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto *view = new AppVersionUpgradeView(model);
    auto *window = new ShakeableWindow(QString::fromLatin1(identifier), QStringLiteral("mac-bg-light"), view);
    window->setWindowTitle(tr("New version of Orbel"));
    window->setCloseGuard([&model] { return model.acceptWindowClose(); });
    // The window is the context object, so the connection ends with it and a later signal cannot
    // reach a deleted window.
    connect(&model, &AppVersionUpgradeModel::closeRequested, window, [window] {
        // The model itself asked for this close, so the guard is removed first; otherwise close()
        // would put the question to the model again.
        window->setCloseGuard({});
        window->close();
    });
    // Sized before it is centred, because the centre depends on the final size.
    window->adjustSize();
    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}

ShakeableWindow *AppVersionUpgradeView::findWindow()
{
    // Hidden windows do not count, so after a prompt has been closed showWindow() opens a new one.
    return qobject_cast<ShakeableWindow *>(
        TopLevelWindow::named(QLatin1String(identifier), TopLevelWindow::Shown::visible));
}
