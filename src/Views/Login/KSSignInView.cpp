/*
 * Holds the whole sign-in content, a picture panel beside the sheet, and the layers that can cover
 * it: loading overlay, mask, captcha card, error card and close button. One SignInSheetModel holds
 * the state, and its changed signal runs refresh(), which shows, hides and stacks the layers to
 * match. The same content serves a window of its own, made by showWindow(), or another window's
 * sheet, where it gets its own close button. defaultLinks() gives the model its ways to the
 * outside, such as opening pages and closing the window.
 */
#include "Views/Login/KSSignInView.h"

#include "App/AppContext.h"
#include "Foundation/DelayScheduler.h"
#include "Models/Login/CountryPicker.h"
#include "Models/Login/ImageVerifyModel.h"
#include "Views/Common/KSLoginErrorView.h"
#include "Views/Login/ImageVerifyView.h"
#include "Views/Login/KSAppleLoginView.h"
#include "Views/Login/KSSignInAccountView.h"
#include "Views/Login/SignInLoadingOverlay.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Windows/CenterWindowOnMouseScreen.h"
#include "Widgets/Windows/CloseButtonProxy.h"
#include "Widgets/Windows/DraggableViewAppKit.h"
#include "Widgets/Windows/TopLevelWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#signInLeft { background: @mac-signin-left; }
#signInProduct { color: @mac-text-header; font-size: 48px; font-weight: 500; }
#signInSheetClose { border: 1px solid transparent; border-radius: 6px; }
#signInMask { background: @modal-mask; }
)";

// The left panel's picture, stretched over it.
class StretchedImage : public QWidget
{
public:
    explicit StretchedImage(const QString &name, QWidget *parent = nullptr)
        : QWidget(parent)
        , m_name(name)
    {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The pixmap is asked for with the screen's pixel ratio because size() is in
        // device-independent units.
        painter.drawPixmap(rect(), NamedImage::pixmap(m_name, size(), devicePixelRatioF()));
    }

private:
    QString m_name;
};

// The close button of content shown in another window's sheet: the round "close_bg" with a cross that shows
// while the pointer is over it (or the button has the keyboard focus).
class SheetCloseButton : public QPushButton
{
public:
    SheetCloseButton(QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("signInSheetClose"));
        PlainBorderlessButtonStyle::apply(this);
        // 28 = 8 + 12 + 8: the drawn circle has a margin of 8 all round that takes clicks too.
        setFixedSize(28, 28);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(8, 8, 12, 12);
        painter.drawPixmap(circle.toRect(), NamedImage::pixmap(QStringLiteral("close_bg"), QSize(12, 12),
                                                               devicePixelRatioF()));
        if (!underMouse() && !hasFocus())
            return;
        painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-black-white"), false), 1.2));
        // The circle's centre is (14, 14), so the cross runs from 11 to 17 both ways.
        const QRectF cross(circle.center() - QPointF(3, 3), QSizeF(6, 6));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
    bool event(QEvent *event) override
    {
        // The cross depends on underMouse(), so entering and leaving must repaint; the event still
        // goes on to QPushButton.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QPushButton::event(event);
    }
};

QWidget *leftPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("signInLeft"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setFixedWidth(KSSignInView::leftPanelWidth);
    auto *stack = new QGridLayout(panel);
    stack->setContentsMargins(0, 0, 0, 0);
    // The picture and the column below share cell (0, 0). The picture is added first, since later
    // siblings lie on top.
    stack->addWidget(new StretchedImage(QStringLiteral("signIn_bg")), 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(18);
    column->addStretch();
    column->addWidget(new NamedImageLabel(QStringLiteral("sigin_icon")), 0, Qt::AlignHCenter);
    auto *name = new QLabel(QStringLiteral("Orbel"));
    name->setObjectName(QStringLiteral("signInProduct"));
    column->addWidget(name, 0, Qt::AlignHCenter);
    column->addStretch();
    stack->addLayout(column, 0, 0);
    return panel;
}
} // namespace

// m_sheet's constructor already reads m_model, so the model has to be declared ahead of it in the
// class: members are built in declaration order, whatever the order of this list.
KSSignInView::KSSignInView(ImportLoginInfo request, SignInSheetModel::Links links, DelayScheduler &scheduler,
                           QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(request), std::move(links), scheduler)
    , m_sheet(new KSSignInAccountView(m_model))
    , m_loading(new SignInLoadingOverlay)
    , m_error(new KSLoginErrorView(this))
    , m_mask(new QWidget(this))
{
    setFixedSize(contentWidth, contentHeight);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(leftPanel());
    auto *right = new QWidget;
    auto *layers = new QStackedLayout(right);
    // StackAll keeps both layers in view, so the overlay lies over the sheet instead of replacing
    // it.
    layers->setStackingMode(QStackedLayout::StackAll);
    layers->addWidget(m_loading);
    layers->addWidget(m_sheet);
    row->addWidget(right, 1);

    // Under the captcha and the error card: the content behind takes no clicks.
    m_mask->setObjectName(QStringLiteral("signInMask"));
    m_mask->setAttribute(Qt::WA_StyledBackground);
    m_mask->setGeometry(rect());
    m_mask->hide();
    m_error->move((contentWidth - m_error->width()) / 2, (contentHeight - m_error->height()) / 2);
    m_error->hide();
    connect(m_error, &KSLoginErrorView::closeRequested, &m_model, &SignInSheetModel::closeLoginError);

    // A window of its own has a close button in its title bar, so m_close is made for a sheet only
    // and is tested for null where it is used later.
    if (m_model.request().isSheeting) {
        m_close = new SheetCloseButton(this);
        m_close->move(0, 0);
        m_close->setToolTip(tr("Close"));
        connect(m_close, &QPushButton::clicked, &m_model, &SignInSheetModel::closeSheet);
    }
    connect(m_loading, &SignInLoadingOverlay::clicked, &m_model, [this] { m_model.setLoading(false); });
    connect(&m_model, &SignInSheetModel::changed, this, &KSSignInView::refresh);
    // Editing ends: no field of this content keeps the keyboard.
    connect(&m_model, &SignInSheetModel::endEditingRequested, this, [this] {
        QWidget *focused = QApplication::focusWidget();
        // The focus widget may belong to another window of the program; isAncestorOf() leaves that
        // one alone.
        if (focused && isAncestorOf(focused))
            focused->clearFocus();
    });
    refresh();
}

// Can run any number of times: a captcha card is made only when none is there and removed only
// when one is.
void KSSignInView::refresh()
{
    m_loading->setVisible(m_model.isLoading());
    if (m_model.isLoading())
        m_loading->raise();

    // A new captcha panel for each showing.
    if (m_model.showVerifyView() && !m_verify) {
        m_verify = new ImageVerifyView(this);
        // The card fixes its size, 378 x 230, in its constructor, so width() and height() hold
        // before it is shown.
        m_verify->move((contentWidth - m_verify->width()) / 2, (contentHeight - m_verify->height()) / 2);
        connect(&m_verify->model(), &ImageVerifyModel::verified, &m_model,
                &SignInSheetModel::verifyHandedOver);
        connect(&m_verify->model(), &ImageVerifyModel::closeRequested, &m_model,
                &SignInSheetModel::closeVerifyView);
        m_verify->show();
    } else if (!m_model.showVerifyView() && m_verify) {
        m_verify->hide();
        // Not deleted at once, as this can run inside a signal from the card's own model, such as
        // closeRequested. Clearing m_verify lets the next showing build a new card.
        m_verify->deleteLater();
        m_verify = nullptr;
    }
    m_error->setMessage(m_model.loginError());
    m_error->setVisible(m_model.isShowLoginError());
    m_mask->setVisible(m_verify || m_model.isShowLoginError());
    // Each raise() puts its widget above the ones before, so the order from the bottom is mask,
    // captcha card, error card, close button. The mask and the error card became children before
    // the panels did and would otherwise lie beneath them.
    m_mask->raise();
    if (m_verify)
        m_verify->raise();
    m_error->raise();
    if (m_close)
        m_close->raise();
}

void KSSignInView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Escape takes away one thing per press, the topmost layer first as refresh() stacks them,
    // then the country list. With nothing open, the key goes on to the base class.
    if (m_model.isShowLoginError())
        m_model.closeLoginError();
    else if (m_verify)
        m_model.closeVerifyView();
    else if (m_model.showCountryList())
        m_model.closeEditingAndPicker();
    else
        QWidget::keyPressEvent(event);
}

void KSSignInView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_close)
        m_close->raise();
}

SignInSheetModel::Links KSSignInView::defaultLinks()
{
    const AppContext &context = AppContext::shared();
    // The values go by position, so their order must match that of the fields in
    // SignInSheetModel::Links.
    return {context.termsURL(),
            context.privacyURL(),
            [](const QUrl &url) { QDesktopServices::openUrl(url); },
            [] {
                // Reports whether there was a window to close: false when none made by
                // showWindow() is open. After close() the pointer is only compared, not followed.
                QWidget *window = existingWindow();
                if (window)
                    window->close();
                return window != nullptr;
            },
            context.countrys(),
            context.countryInfo(),
            [] { return CountryPicker::systemRegion(); },
            AIGoogleLoginModel::sharedClient(),
            [](std::function<void(bool)> callback) { KSAppleLoginView::show(std::move(callback)); }};
}

QWidget *KSSignInView::existingWindow()
{
    // A window that has been closed but not yet deleted is hidden, so it does not count as open.
    return TopLevelWindow::named(QLatin1String(windowIdentifier), TopLevelWindow::Shown::notHidden);
}

// Opens the window or brings the open one forward; in the second case `request` is dropped. A
// proxy without a parent is handed over: it goes with the new window, or is deleted here when none
// is made. A proxy with a parent stays with that parent.
void KSSignInView::showWindow(CloseButtonProxy *proxy, const std::optional<ImportLoginInfo> &request)
{
    if (QWidget *open = existingWindow()) {
        open->raise();
        open->activateWindow();
        if (proxy && !proxy->parent())
            proxy->deleteLater();
        return;
    }
    auto *window = new DraggableViewAppKit(nullptr);
    window->setObjectName(QLatin1String(windowIdentifier));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_StyledBackground);
    ThemedStyleSheet::apply(window, QStringLiteral("#KSSignInView { background: @mac-bg-dark; }"));
    window->setWindowTitle(tr("Sign in"));
    auto *content = new KSSignInView(request.value_or(ImportLoginInfo()), defaultLinks(),
                                     DelayScheduler::mainQueue(), window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->setFixedSize(contentWidth, contentHeight);

    // With no proxy from the caller, the close button just closes its window.
    if (!proxy) {
        proxy = new CloseButtonProxy;
        proxy->setCloseBlock([](QWidget *target) {
            if (target)
                target->close();
        });
    }
    // The proxy lives as long as the window.
    if (!proxy->parent())
        proxy->setParent(window);
    proxy->setWindow(window);
    proxy->wireCloseButton(window);

    centerWindowOnMouseScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
}
