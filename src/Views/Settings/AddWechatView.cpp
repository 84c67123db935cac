/*
 * Shows a QR code that a model fetches, in a box that is a stack of three pages: loading, picture
 * and failure. Showing the view or pressing retry asks the model to load; the model answers with
 * typeChanged, and refresh reads its type and image bytes to choose the page. The view keeps no
 * loading state of its own, so the model alone decides what is seen.
 */
#include "Views/Settings/AddWechatView.h"

#include "Models/Settings/AddWechatModel.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Apart from the first rule, which matches the class name, the rules find widgets by the object
// names set below, so a renamed widget loses its look. The picture's white is a literal colour,
// not a themed one, and stays the same when the look changes.
const char *viewStyle = R"(
AddWechatView { background: @mac-bg-popup; }
#wechatInvitation { color: @mac-text-light; font-size: 12px; }
#wechatBox { background: @mac-stroke-light; border-radius: 8px; }
#wechatQuiet { color: @mac-text-light; font-size: 12px; }
#wechatRetry { color: @mac-main-wechat; background: transparent; border: none; font-size: 12px; }
#wechatRetry:focus { text-decoration: underline; }
#wechatCaption { color: @mac-text-header; font-size: 16px; font-weight: 700; }
#wechatImage { background: white; border-radius: 4px; }
)";

QLabel *text(const QString &name, const QString &content)
{
    auto *label = new QLabel(content);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

// The model is kept by reference and must outlive the view. The member widgets start without a
// parent and get one as they are put into the layouts, or by setParent for the close button.
AddWechatView::AddWechatView(AddWechatModel &model, qreal sizeAdaptation, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_box(new QWidget)
    , m_states(new QStackedWidget)
    , m_image(new QLabel)
    , m_retry(new QPushButton(tr("请重试")))
    , m_close(new QPushButton)
{
    // Needed for the style sheet's background to be painted on a QWidget subclass that has no
    // paintEvent of its own.
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(292, 414);
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *logoRow = new QHBoxLayout;
    logoRow->setContentsMargins(10, 8, 10, 6);
    logoRow->addWidget(new NamedImageLabel(QStringLiteral("logo-text")));
    logoRow->addStretch();
    column->addLayout(logoRow);

    QLabel *invitation = text(QStringLiteral("wechatInvitation"),
                              tr("        亲爱的用户，感谢您对我们产品的支持和关注。为了更好地与您交流，我们开设了一个微信群，"
                                 "欢迎您加入群聊，与我们分享您的想法和意见。期待与您在微信群内交流互动！"));
    invitation->setWordWrap(true);
    // The size is fixed, so a translation that wraps to more than 108 points of height is cut off
    // rather than pushing the QR box down.
    invitation->setFixedSize(240, 108);
    invitation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(invitation, 0, Qt::AlignHCenter);

    // At a sizeAdaptation of 1 the box is 176 and the picture 160; at 0.8, 140.8 rounds to 141 and
    // the picture is 125. The picture is 16 smaller than the box, which leaves 8 on each side.
    const int side = qRound(176 * sizeAdaptation);
    m_box->setObjectName(QStringLiteral("wechatBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setFixedSize(side, side);
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_states);

    auto *loading = new QWidget;
    auto *loadingColumn = new QVBoxLayout(loading);
    // The 12 extra points on top move the centred spinner and text down by half of that, 6 points.
    loadingColumn->setContentsMargins(18, 18 + 12, 18, 18);
    loadingColumn->addStretch();
    loadingColumn->addWidget(new LoadingView(QStringLiteral("loading_small"), QSize(32, 32)), 0, Qt::AlignHCenter);
    loadingColumn->addWidget(text(QStringLiteral("wechatQuiet"), tr("加载中")), 0, Qt::AlignHCenter);
    loadingColumn->addStretch();

    auto *success = new QWidget;
    auto *successLayout = new QVBoxLayout(success);
    successLayout->setContentsMargins(0, 0, 0, 0);
    m_image->setObjectName(QStringLiteral("wechatImage"));
    // Stretches a code of whatever pixel size to the label, so the layout does not depend on the
    // size of the fetched image.
    m_image->setScaledContents(true);
    m_image->setFixedSize(side - 16, side - 16);
    successLayout->addWidget(m_image, 0, Qt::AlignCenter);

    auto *failed = new QWidget;
    auto *failedColumn = new QVBoxLayout(failed);
    failedColumn->addStretch();
    failedColumn->addWidget(new NamedImageLabel(QStringLiteral("warning-small"), QSize(32, 32)), 0, Qt::AlignHCenter);
    auto *retryRow = new QHBoxLayout;
    retryRow->addStretch();
    retryRow->addWidget(text(QStringLiteral("wechatQuiet"), tr("加载失败，")));
    m_retry->setObjectName(QStringLiteral("wechatRetry"));
    m_retry->setCursor(Qt::PointingHandCursor);
    const int retryMargin = qRound(10 * sizeAdaptation);
    m_retry->setContentsMargins(0, retryMargin, 0, retryMargin);
    // The height is set explicitly so that the button can be clicked above and below its words: at
    // a sizeAdaptation of 1 it is the font's height plus 20.
    m_retry->setFixedHeight(m_retry->fontMetrics().height() + 2 * retryMargin);
    retryRow->addWidget(m_retry);
    retryRow->addStretch();
    failedColumn->addLayout(retryRow);
    failedColumn->addStretch();

    // The order fixes the page numbers that refresh uses: 0 loading, 1 success, 2 failed.
    m_states->addWidget(loading);
    m_states->addWidget(success);
    m_states->addWidget(failed);
    column->addSpacing(6);
    column->addWidget(m_box, 0, Qt::AlignHCenter);
    column->addSpacing(6);
    column->addWidget(text(QStringLiteral("wechatCaption"), tr("微信扫一扫，加入群聊")), 0, Qt::AlignHCenter);
    column->addStretch();

    // The close button lies over the top-right corner.
    m_close->setParent(this);
    m_close->setAccessibleName(tr("Close"));
    m_close->setIcon(NamedImage::icon(QStringLiteral("x")));
    m_close->setIconSize(QSize(20, 20));
    m_close->setFixedSize(36, 36);
    m_close->setCursor(Qt::PointingHandCursor);
    PlainBorderlessButtonStyle::apply(m_close);
    // No layout holds this button, so it is placed by hand. This relies on the fixed size set at
    // the top: 292 - 36 puts it at x = 256. It is raised because its place overlaps the area the
    // layout fills.
    m_close->move(width() - m_close->width(), 0);
    m_close->raise();

    // Inside the lambda the captured `close` hides QWidget::close, so a click calls the host's
    // function; an empty one makes the click do nothing.
    connect(m_close, &QPushButton::clicked, this, [close = std::move(close)] {
        if (close)
            close();
    });
    connect(m_retry, &QPushButton::clicked, &m_model, &AddWechatModel::loadQRCode);
    connect(&m_model, &AddWechatModel::typeChanged, this, &AddWechatView::refresh);
    // The model may already be past its first state, and typeChanged reports only later changes,
    // so the page is matched once here.
    refresh();
}

// Qt also sends this event when a minimised window is restored, so a load can be requested while
// an earlier code is still on display.
void AddWechatView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model.loadQRCode();
}

void AddWechatView::refresh()
{
    switch (m_model.type()) {
    case AddWechatModel::ImageFetchType::loading:
        m_states->setCurrentIndex(0);
        break;
    case AddWechatModel::ImageFetchType::success:
        // The picture is replaced before its page is brought up, so the page does not come forward
        // with the previous code.
        m_image->setPixmap(QPixmap::fromImage(QImage::fromData(m_model.image())));
        m_states->setCurrentIndex(1);
        break;
    case AddWechatModel::ImageFetchType::error:
        m_states->setCurrentIndex(2);
        break;
    }
}
