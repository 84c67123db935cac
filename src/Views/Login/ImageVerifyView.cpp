/*
 * Builds and paints the captcha card and keeps it in step with its ImageVerifyModel. What the user
 * types or clicks goes to the model's slots; the model answers with changed, on which refresh()
 * copies its code, flags and error into the controls, and with captchaChanged, which hands the
 * picture its new bytes. The constructor wires these signals before it asks for the first captcha,
 * so no answer to that request is missed.
 */
#include "Views/Login/ImageVerifyView.h"

#include "Models/Login/ImageVerifyModel.h"
#include "Views/Login/CaptchaPictureView.h"
#include "Widgets/Style/AppPalette.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The @ names are not Qt style sheet syntax, so this text has to go through
// ThemedStyleSheet::apply. The button's radius of 23 is half its fixed height of 46, which rounds
// its ends fully; change the two together.
const char *panelStyle = R"(
#verifyTitle { color: @mac-text-header; font-size: 16px; font-weight: 700; }
#verifyAnswerBox { background: @mac-bg-dark2; border-radius: 6px; }
#verifyAnswerLine { background: @mac-btn3; }
#verifyError { color: @mac-input-error; font-size: 12px; }
#verifyButton { color: @mac-bg-light; background: @mac-btn3; font-size: 16px; font-weight: 700;
                border: 2px solid transparent; border-radius: 23px; }
#verifyClose, #verifyRefresh { border: 1px solid transparent; border-radius: 4px; }
QLineEdit { background: transparent; border: none; color: @mac-text-header; }
)";
constexpr qreal cornerRadius = 12;

// The object name ties the button to its rule in panelStyle. The button comes back without a
// parent; the layout it is added to gives it one.
QPushButton *imageButton(const QString &name, const QString &image, const QString &tip)
{
    auto *button = new QPushButton;
    button->setObjectName(name);
    button->setIcon(NamedImage::icon(image));
    button->setIconSize(NamedImage::size(image));
    button->setToolTip(tip);
    PlainBorderlessButtonStyle::apply(button);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
} // namespace

ImageVerifyView::ImageVerifyView(QWidget *parent)
    : QWidget(parent)
    , m_model(new ImageVerifyModel(this))
    , m_answer(new TextFieldWrapper(TextFieldType::simpleImageCode))
    , m_answerLine(new QWidget)
    , m_picture(new CaptchaPictureView(QSize(115, 36)))
    , m_refresh(imageButton(QStringLiteral("verifyRefresh"), QStringLiteral("refresh_green"), tr("Refresh")))
    , m_error(new QLabel)
    , m_errorGap(new QWidget)
    , m_verify(new QPushButton(tr("Verify")))
    , m_close(imageButton(QStringLiteral("verifyClose"), QStringLiteral("page_x"), tr("Close")))
{
    setFixedSize(378, 230);
    ThemedStyleSheet::apply(this, QString::fromLatin1(panelStyle));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(40);
    shadow->setOffset(0, 20);
    shadow->setColor(AppPalette::color(QStringLiteral("sheet-shadow")));
    // The widget takes ownership of the effect. The shadow follows what is painted, so the rounded
    // corners from paintEvent() shape it too.
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(0);
    column->addWidget(m_close, 0, Qt::AlignRight);
    column->addSpacing(10);
    auto *title = new QLabel(tr("Verifying that you are not a robot..."));
    title->setObjectName(QStringLiteral("verifyTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(32);

    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("verifyAnswerBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(120, 46);
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(10, 0, 10, 0);
    boxColumn->setSpacing(0);
    boxColumn->addWidget(m_answer, 1);
    m_answerLine->setObjectName(QStringLiteral("verifyAnswerLine"));
    m_answerLine->setAttribute(Qt::WA_StyledBackground);
    m_answerLine->setFixedHeight(1);
    boxColumn->addWidget(m_answerLine);
    row->addStretch();
    row->addWidget(box);
    row->addWidget(m_picture);
    row->addWidget(m_refresh);
    row->addStretch();
    column->addLayout(row);

    // The error line sits in the gap above Verify (20 points without it, 6 + 12 + 12 with it).
    m_errorGap->setFixedHeight(30);
    m_error->setObjectName(QStringLiteral("verifyError"));
    m_error->setParent(m_errorGap);
    m_error->setAlignment(Qt::AlignCenter);
    // 354 is the card's width less the side margins, 378 - 12 - 12, so the text centres on the
    // card. The label lies in no layout, so an error coming or going leaves Verify where it is.
    m_error->setGeometry(0, 6, 354, 14);
    column->addWidget(m_errorGap);
    m_verify->setObjectName(QStringLiteral("verifyButton"));
    m_verify->setFixedSize(271, 46);
    m_verify->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_verify, 0, Qt::AlignHCenter);
    column->addStretch();

    connect(m_answer, &TextFieldWrapper::textChanged, m_model, &ImageVerifyModel::setImageCode);
    connect(m_answer, &TextFieldWrapper::textFieldChangedChanged, m_model,
            &ImageVerifyModel::setImageCodeEdit);
    connect(m_refresh, &QPushButton::clicked, m_model, &ImageVerifyModel::loadCaptcha);
    connect(m_verify, &QPushButton::clicked, m_model, &ImageVerifyModel::verify);
    connect(m_close, &QPushButton::clicked, m_model, &ImageVerifyModel::close);
    connect(m_model, &ImageVerifyModel::captchaChanged, this,
            [this] { m_picture->setBytes(m_model->captchaBytes()); });
    connect(m_model, &ImageVerifyModel::changed, this, &ImageVerifyView::refresh);
    m_model->loadCaptcha();
    refresh();
}

// The field's text reaches the model through textChanged and comes back here, so the model's code
// is the one shown. An empty error leaves the label blank, with no need to hide it.
void ImageVerifyView::refresh()
{
    m_answer->setText(m_model->imageCode());
    m_answerLine->setVisible(m_model->imageCodeEdit());
    m_picture->setLoading(m_model->loadingImageCode());
    m_error->setText(m_model->imageCodeError());
}

void ImageVerifyView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half a pixel in on each side puts the 1-wide outline on pixel centres, from 0.5 to 377.5
    // across and 0.5 to 229.5 down, so it is neither blurred nor cut off. The fill comes first, or
    // it would cover the inner half of the outline.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(card, AppPalette::color(QStringLiteral("mac-bg-dark2")));
    painter.setPen(QPen(AppPalette::color(QStringLiteral("mac-stroke-dark")), 1));
    painter.drawPath(card);
}
