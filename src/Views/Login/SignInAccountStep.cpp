/*
 * Builds the form that asks for a phone number and an image captcha answer, and binds it both ways
 * to the shared SignInSheetModel. The constructor lays the widgets out once and wires their
 * signals to the model's setters and actions. The way back is the model's changed signal, which
 * makes refresh() and a small lambda for the country button write the model's values into the
 * widgets. Captcha bytes travel separately, on captchaChanged. The country picker and the part
 * below the phone block share one place, and refresh() shows one or the other.
 */
#include "Views/Login/SignInAccountStep.h"

#include "Models/Login/CountryFlag.h"
#include "Models/Login/SignInSheetModel.h"
#include "Views/Login/CaptchaPictureView.h"
#include "Views/Login/CountryPickerView.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Images/LoadingView.h"
#include "Widgets/Style/NamedImage.h"
#include "Widgets/Style/PlainBorderlessButtonStyle.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/TextInput/TextFieldWrapper.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The @ names are not Qt style sheet syntax, so this text has to go through
// ThemedStyleSheet::apply(). Names after # match an object name, names after a dot match the
// "class" property set in code, and a renamed widget silently loses its look. Two radii are tied
// to sizes set below: 23 is half of the 46-high "Send code" button and 22 is half of the 44-point
// method buttons.
const char *stepStyle = R"(
#signInHeading { color: @mac-text-header; font-weight: 700; }
#signInDescription { color: @mac-text-subtitle; font-size: 12px; }
.fieldBox { background: @mac-bg-dark2; border-radius: 6px; }
.fieldLine { background: @mac-btn3; }
.errorLine { color: @mac-input-error; font-size: 12px; }
#countryCode { color: @mac-text-header; font-size: 14px; }
#countryFlag { font-size: 14px; }
#phoneDivider { background: @mac-stroke-light; }
QLineEdit { background: transparent; border: none; color: @mac-text-header; }
#sendCode { color: @mac-bg-light; background: @mac-btn3; font-size: 16px; font-weight: 700;
            border: 2px solid transparent; border-radius: 23px; }
.orLine { background: @mac-stroke-dark; }
#orText { color: @mac-text-header; font-size: 14px; font-weight: 500; }
.methodButton { border: 2px solid transparent; border-radius: 22px; }
)";

constexpr int formWidth = 320;
constexpr int fieldHeight = 46;

// A field box on "mac-bg-dark2" with a 1-point line along its bottom edge that shows while editing.
QWidget *fieldBox(QWidget *content, int width, QWidget **line, int sideMargin)
{
    // The box has no parent yet; the layout the caller adds it to gives it one. The line goes back
    // through the out parameter so that refresh() can show and hide it later.
    auto *box = new QWidget;
    box->setProperty("class", QStringLiteral("fieldBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setFixedSize(width, fieldHeight);
    auto *column = new QVBoxLayout(box);
    // Without margins or spacing the line touches the bottom edge. While it shows, the content
    // gets 45 of the 46 points; while it is hidden, all 46.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(sideMargin, 0, sideMargin, 0);
    row->setSpacing(0);
    row->addWidget(content);
    // Joining the column also makes the box the parent of the content, since the row had no widget
    // of its own until now.
    column->addLayout(row, 1);
    *line = new QWidget;
    (*line)->setProperty("class", QStringLiteral("fieldLine"));
    (*line)->setAttribute(Qt::WA_StyledBackground);
    (*line)->setFixedSize(width, 1);
    column->addWidget(*line);
    return box;
}

// The failure line of a block: 6 points under it, 12 high, inside the block's 32-point gap to the next one
// (so the next block keeps its place whether the line shows or not).
QWidget *errorGap(QLabel *label)
{
    // The label is placed by hand, not by a layout, so its text can never change the 32 points. It
    // ends at 6 + 14 = 20, which leaves 12 before the next block. A text wider than the form is
    // cut, as word wrap is off.
    auto *gap = new QWidget;
    gap->setFixedSize(formWidth, 32);
    label->setParent(gap);
    label->setProperty("class", QStringLiteral("errorLine"));
    label->setGeometry(0, 6, formWidth, 14);
    return gap;
}
} // namespace

// The model is kept by reference and must outlive the step. The widgets start without parents and
// get them as their layouts are attached.
SignInAccountStep::SignInAccountStep(SignInSheetModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_heading(new QLabel)
    , m_description(new QLabel)
    , m_country(new QPushButton)
    , m_phone(new TextFieldWrapper(TextFieldType::phone))
    , m_phoneError(new QLabel)
    , m_pickerArea(new QWidget)
    , m_lowerPart(new QWidget)
    , m_captcha(new TextFieldWrapper(TextFieldType::imageCode))
    , m_picture(new CaptchaPictureView(QSize(115, 36)))
    , m_refresh(new QPushButton)
    , m_captchaError(new QLabel)
    , m_sendCode(new QPushButton)
    , m_sending(new LoadingView(QStringLiteral("loading_black"), QSize(28, 28)))
    , m_otherMethods(new QWidget)
    , m_google(new QPushButton)
    , m_apple(new QPushButton)
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(stepStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Heading: the request's own title (24 points, 40 below the top) with its line, else "Sign in" (32, 60).
    m_heading->setObjectName(QStringLiteral("signInHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    m_heading->setFixedHeight(42);
    // This sheet adds only the size; colour and weight still come from stepStyle. Size and spacing
    // are chosen once, here, while refresh() replaces only the text.
    m_heading->setStyleSheet(QStringLiteral("font-size: %1px;").arg(m_model.hasCustomHeading() ? 24 : 32));
    column->addSpacing(m_model.hasCustomHeading() ? 40 : 60);
    column->addWidget(m_heading);
    m_description->setObjectName(QStringLiteral("signInDescription"));
    m_description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_description->setWordWrap(true);
    // By default QLabel guesses whether a text is rich text. Plain text shows markup characters in
    // the description as they are.
    m_description->setTextFormat(Qt::PlainText);
    m_description->setFixedWidth(formWidth);
    if (m_model.hasCustomHeading()) {
        column->addSpacing(4);
        column->addWidget(m_description, 0, Qt::AlignHCenter);
    } else {
        m_description->hide();
    }
    // Without a custom heading the phone block starts at 60 + 42 + 34 = 136. With one it starts at
    // 40 + 42 + 4 + 34 = 120 plus the height of the wrapped description.
    column->addSpacing(34);

    // The phone block: flag and dialling code, a divider, the number.
    auto *phoneRow = new QWidget;
    auto *phoneLayout = new QHBoxLayout(phoneRow);
    phoneLayout->setContentsMargins(0, 0, 0, 0);
    phoneLayout->setSpacing(0);
    m_country->setObjectName(QStringLiteral("countryButton"));
    PlainBorderlessButtonStyle::apply(m_country);
    m_country->setCursor(Qt::PointingHandCursor);
    // QPushButton takes its size hint from its own text and icon, not from a layout inside it. The
    // width therefore has to be set by hand from this layout's hint, which showCountry does below.
    auto *countryLayout = new QHBoxLayout(m_country);
    countryLayout->setContentsMargins(10, 0, 0, 0);
    countryLayout->setSpacing(6);
    auto *flag = new QLabel;
    flag->setObjectName(QStringLiteral("countryFlag"));
    auto *code = new QLabel;
    code->setObjectName(QStringLiteral("countryCode"));
    countryLayout->addWidget(flag);
    countryLayout->addWidget(code);
    // One point less than the box, so the button fits above the editing line.
    m_country->setFixedHeight(fieldHeight - 1);
    phoneLayout->addWidget(m_country);
    phoneLayout->addSpacing(12);
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("phoneDivider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedSize(1, 26);
    phoneLayout->addWidget(divider);
    phoneLayout->addSpacing(12);
    // The number takes what is left: 320 less the gaps and divider (12 + 1 + 12 + 10 = 35) less
    // the country button. With a 60-wide button that is 225.
    phoneLayout->addWidget(m_phone, 1);
    phoneLayout->addSpacing(10);
    // No side margin here, because the row brings its own: 10 inside the country button and 10
    // after the number.
    column->addWidget(fieldBox(phoneRow, formWidth, &m_phoneLine, 0), 0, Qt::AlignHCenter);
    column->addWidget(errorGap(m_phoneError), 0, Qt::AlignHCenter);

    // With the plain heading, the open picker ends at 136 + 46 + 32 + 267 = 481, inside the
    // 540-high content.
    m_pickerArea->setFixedSize(formWidth, 267);
    auto *pickerLayout = new QVBoxLayout(m_pickerArea);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->addWidget(new CountryPickerView(m_model));
    m_pickerArea->hide();
    column->addWidget(m_pickerArea, 0, Qt::AlignHCenter);

    // The captcha row: answer, picture, refresh.
    auto *lower = new QVBoxLayout(m_lowerPart);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    auto *captchaRow = new QHBoxLayout;
    captchaRow->setContentsMargins(0, 0, 0, 0);
    captchaRow->setSpacing(8);
    // The field's 169, the picture's 115 and two gaps of 8 make 300, so 20 of the form's 320 are
    // left for the refresh button.
    captchaRow->addWidget(fieldBox(m_captcha, 169, &m_captchaLine, 10));
    captchaRow->addWidget(m_picture);
    m_refresh->setObjectName(QStringLiteral("refreshCaptcha"));
    m_refresh->setIcon(NamedImage::icon(QStringLiteral("refresh_green")));
    m_refresh->setIconSize(NamedImage::size(QStringLiteral("refresh_green")));
    m_refresh->setToolTip(tr("Refresh"));
    PlainBorderlessButtonStyle::apply(m_refresh);
    m_refresh->setCursor(Qt::PointingHandCursor);
    captchaRow->addWidget(m_refresh);
    captchaRow->addStretch();
    lower->addLayout(captchaRow);
    lower->addWidget(errorGap(m_captchaError));

    m_sendCode->setObjectName(QStringLiteral("sendCode"));
    m_sendCode->setFixedSize(formWidth, fieldHeight);
    m_sendCode->setCursor(Qt::PointingHandCursor);
    m_sendCode->setDefault(true);
    // The effect covers the button and its children, so label, background and spinner fade
    // together. The button owns the effect; the member only lets refresh() change the opacity.
    m_sendFade = new QGraphicsOpacityEffect(m_sendCode);
    m_sendFade->setOpacity(1.0);
    m_sendCode->setGraphicsEffect(m_sendFade);
    // The button draws its own centred text, and this layout only pushes the spinner to the right
    // edge: a 28-wide one spans 276 to 304 of the 320.
    auto *sendLayout = new QHBoxLayout(m_sendCode);
    sendLayout->setContentsMargins(0, 0, 16, 0);
    sendLayout->addStretch();
    sendLayout->addWidget(m_sending);
    lower->addWidget(m_sendCode);

    // The other methods: "Or" between two lines, then the Google and the web sign-in buttons (the gaps are
    // tighter than the form's, so the terms still fit under them in the 540-high window).
    auto *methods = new QVBoxLayout(m_otherMethods);
    // With the plain heading the rows above end at 338; this margin, the spacing and the buttons
    // add 20 + 12 + 44, so 414 of the 540 are used before the height of the "Or" row.
    methods->setContentsMargins(0, 20, 0, 0);
    methods->setSpacing(12);
    auto *orRow = new QHBoxLayout;
    // Two lines of 134 and two gaps of 17 leave 18 of the 320 for the word, so a longer
    // translation needs shorter lines.
    orRow->setSpacing(17);
    const auto orLine = [] {
        auto *line = new QWidget;
        line->setProperty("class", QStringLiteral("orLine"));
        line->setAttribute(Qt::WA_StyledBackground);
        line->setFixedSize(134, 1);
        return line;
    };
    auto *orText = new QLabel(tr("Or"));
    orText->setObjectName(QStringLiteral("orText"));
    orRow->addStretch();
    orRow->addWidget(orLine());
    orRow->addWidget(orText);
    orRow->addWidget(orLine());
    orRow->addStretch();
    methods->addLayout(orRow);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(32);
    buttons->addStretch();
    // The buttons have no text, so the tip doubles as the accessible name. The 2-point border on
    // each side of 44 leaves exactly 40 for the icon.
    const auto methodButton = [](QPushButton *button, const QString &image, const QString &name,
                                 const QString &tip) {
        button->setObjectName(name);
        button->setProperty("class", QStringLiteral("methodButton"));
        PlainBorderlessButtonStyle::apply(button);
        button->setIcon(NamedImage::icon(image));
        button->setIconSize(QSize(40, 40));
        button->setFixedSize(44, 44);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
    };
    methodButton(m_google, QStringLiteral("google_icon"), QStringLiteral("googleSignIn"),
                 tr("Sign in with Google"));
    // The route is the service's web sign-in page, so the button shows the web, whatever the route is named.
    methodButton(m_apple, QStringLiteral("web_sign_in"), QStringLiteral("webSignIn"), tr("Sign in with Apple"));
    buttons->addWidget(m_google);
    buttons->addWidget(m_apple);
    buttons->addStretch();
    methods->addLayout(buttons);
    lower->addWidget(m_otherMethods);
    // Hidden, never dead: each button only while its route exists.
    m_google->setVisible(m_model.googleSignInAvailable());
    m_apple->setVisible(m_model.webSignInAvailable());
    // With neither route the "Or" row goes too. Availability is read once, here, and not in
    // refresh(). These calls need the widgets to be inside their parents already: setVisible(true)
    // on a widget without a parent opens it as a window.
    m_otherMethods->setVisible(m_model.googleSignInAvailable() || m_model.webSignInAvailable());
    connect(m_google, &QPushButton::clicked, &m_model, &SignInSheetModel::googleButtonAction);
    connect(m_apple, &QPushButton::clicked, &m_model, &SignInSheetModel::appleButtonAction);

    m_lowerPart->setFixedWidth(formWidth);
    column->addWidget(m_lowerPart, 0, Qt::AlignHCenter);

    connect(m_phone, &TextFieldWrapper::textChanged, &m_model, &SignInSheetModel::setPhoneText);
    // Despite its name, this signal carries whether the field is being edited, which decides if
    // the line under it shows.
    connect(m_phone, &TextFieldWrapper::textFieldChangedChanged, &m_model,
            &SignInSheetModel::setPhoneTextEdit);
    connect(m_phone, &TextFieldWrapper::onCommit, &m_model, &SignInSheetModel::phoneFieldCommitted);
    connect(m_captcha, &TextFieldWrapper::textChanged, &m_model, &SignInSheetModel::setImageCode);
    connect(m_captcha, &TextFieldWrapper::textFieldChangedChanged, &m_model,
            &SignInSheetModel::setImageCodeEdit);
    connect(m_country, &QPushButton::clicked, &m_model, &SignInSheetModel::openCountryPicker);
    connect(m_refresh, &QPushButton::clicked, &m_model, &SignInSheetModel::refreshImageCaptcha);
    connect(m_sendCode, &QPushButton::clicked, &m_model, &SignInSheetModel::sendCodeAction);
    // refresh() sets only the picture's loading state, so new bytes reach the picture through this
    // signal alone.
    connect(&m_model, &SignInSheetModel::captchaChanged, this,
            [this] { m_picture->setBytes(m_model.captchaBytes()); });
    connect(&m_model, &SignInSheetModel::changed, this, &SignInAccountStep::refresh);
    // The flag and the code read from the model on each refresh.
    auto showCountry = [this, flag, code, countryLayout] {
        // Both texts must be set before the width is read, as the hint follows them: a flag of 18
        // and a code of 26 give 10 + 18 + 6 + 26 = 60.
        flag->setText(countryFlag(m_model.abbreviation()));
        code->setText(m_model.countryCode());
        // The button is as wide as what it shows.
        m_country->setFixedWidth(countryLayout->sizeHint().width());
    };
    // The lambda holds the two labels and the layout as pointers because no member does. They live
    // inside m_country, and passing this as context ends the connection with the step.
    connect(&m_model, &SignInSheetModel::changed, this, showCountry);
    showCountry();
    // Has to come last: it uses m_phoneLine, m_captchaLine and m_sendFade, which are set only
    // along the way above.
    refresh();
}

// Copies the model's state into the widgets without comparing it with what they show. A new model
// value that should appear in the form needs a line here or its own signal.
void SignInAccountStep::refresh()
{
    m_heading->setText(m_model.headingTitle());
    m_description->setText(m_model.headingDescription());

    m_phone->setText(m_model.phoneText());
    m_phone->setTextFieldChanged(m_model.phoneTextEdit());
    m_phoneLine->setVisible(m_model.phoneTextEdit());
    m_phoneError->setText(m_model.phoneNumberError());

    // A hidden widget gives up its room in the column, so the picker opens directly under the
    // phone block, which stays visible.
    const bool picking = m_model.showCountryList();
    m_pickerArea->setVisible(picking);
    m_lowerPart->setVisible(!picking);

    m_captcha->setText(m_model.imageCode());
    m_captcha->setTextFieldChanged(m_model.imageCodeEdit());
    m_captchaLine->setVisible(m_model.imageCodeEdit());
    // An empty text is how a failure disappears; the label itself is never hidden.
    m_captchaError->setText(m_model.imageCodeError());
    m_picture->setLoading(m_model.loadingImageCode());

    const bool busy = m_model.isGettingPhoneCode();
    m_sendCode->setText(busy ? tr("In progress") : tr("Send code"));
    m_sending->setVisible(busy);
    // The button fades to 0.65 while a request runs; it stays pressable (a press then does nothing).
    m_sendFade->setOpacity(busy ? 0.65 : 1.0);
}
