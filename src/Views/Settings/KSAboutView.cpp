/*
 * Lays out the version, contact and legal links, and shows the update button only while the model
 * reports a newer version. Each showing asks the model to check again, and the result comes back
 * through hasNewVersionChanged, which drives the button's visibility directly. Web pages open
 * through the function passed in, while the contact button opens the feedback view instead.
 */
#include "Views/Settings/KSAboutView.h"

#include "Models/Settings/AboutPageModel.h"
#include "Views/Settings/KSContactUsView.h"
#include "Widgets/Style/ThemedStyleSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const char *viewStyle = R"(
#aboutHeader { background: @mac-bg-3; }
#aboutTitle { color: @mac-text-header; font-size: 14px; font-weight: 500; }
#aboutVersionBox { background: @setting-ct-gp-bg; border-radius: 14px; }
#aboutVersion { color: @mac-black-white; font-size: 15px; }
#aboutUpdate { color: @mac-text-header; background: @setting-ct-btn-bg; font-size: 14px; border: 1px solid @mac-stroke-2;
               border-radius: 6px; padding: 4px 12px; }
#aboutContact { color: @mac-main-default; background: transparent; font-size: 14px; border: none; padding: 0 12px;
                text-align: left; }
#aboutLink { color: @setting-ct-link; background: transparent; font-size: 10px; text-decoration: underline;
             border: none; }
#aboutContact:focus, #aboutLink:focus { text-decoration: underline; }
)";

// The name selects the style rule above; buttons that share a name, as the two links do, share the
// look.
QPushButton *textButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    return button;
}
} // namespace

// `openUrl` is called without a test, so it must not be empty. The model is kept by reference and
// must outlive the view.
KSAboutView::KSAboutView(AboutPageModel &model, QUrl downloadPage, QUrl privacy, QUrl terms, QString supportEmail,
                         std::function<void(const QUrl &)> openUrl, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_update(textButton(QStringLiteral("aboutUpdate"), tr("Check for update")))
    , m_contact(textButton(QStringLiteral("aboutContact"), tr("Contact us:") + QLatin1Char(' ') + supportEmail))
{
    ThemedStyleSheet::apply(this, QString::fromLatin1(viewStyle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("aboutHeader"));
    // Lets a plain QWidget paint the background its style rule gives; the version box below needs
    // it for the same reason.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(38);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 0, 0);
    auto *title = new QLabel(tr("About"));
    title->setObjectName(QStringLiteral("aboutTitle"));
    headerRow->addWidget(title);
    column->addWidget(header);

    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("aboutVersionBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto *boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(16, 19, 16, 19);
    auto *version = new QLabel(tr("Version %1").arg(m_model.appVersion()));
    version->setObjectName(QStringLiteral("aboutVersion"));
    // Lets the user select the version with the mouse and copy it, for instance into a report.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    boxRow->addWidget(version, 0, Qt::AlignVCenter);
    boxRow->addStretch();
    // Follows the font instead of a fixed number: a font height of 17 gives 17 + 14 = 31.
    m_update->setFixedHeight(m_update->fontMetrics().height() + 14);
    boxRow->addWidget(m_update, 0, Qt::AlignVCenter);
    // The outer margins need a layout around the box, because the box's own margins lie inside its
    // background.
    auto *boxMargin = new QHBoxLayout;
    boxMargin->setContentsMargins(16, 16, 16, 0);
    boxMargin->addWidget(box);
    column->addLayout(boxMargin);

    auto *contactRow = new QHBoxLayout;
    contactRow->setContentsMargins(16, 16, 16, 0);
    contactRow->addWidget(m_contact);
    contactRow->addStretch();
    column->addLayout(contactRow);
    column->addStretch();

    auto *links = new QHBoxLayout;
    links->setContentsMargins(16, 16, 16, 16);
    links->setSpacing(16);
    // Each entry holds the same words twice: the first is translated for the button, the second is
    // left as it is, so the logged name does not vary with the language.
    for (const auto &[text, link, url] : {std::tuple{tr("Privacy Policy"), QStringLiteral("Privacy Policy"), privacy},
                                          std::tuple{tr("Terms of Service"), QStringLiteral("Terms of Service"), terms}}) {
        QPushButton *button = textButton(QStringLiteral("aboutLink"), text);
        // Captures copies, since the list being looped over is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [link, url, openUrl] {
            openUrl(url);
            AboutPageModel::logLink(link);
        });
        links->addWidget(button);
    }
    links->addStretch();
    column->addLayout(links);

    connect(m_update, &QPushButton::clicked, this, [downloadPage, openUrl] { openUrl(downloadPage); });
    // The address in the button's text is for reading only: a click does not start a mail.
    connect(m_contact, &QPushButton::clicked, this, [] { KSContactUsView::show(QStringLiteral("about")); });
    connect(&m_model, &AboutPageModel::hasNewVersionChanged, m_update, &QWidget::setVisible);
    // Comes after the button has been put in a layout and so has a parent; making a parentless
    // widget visible would open it as a window of its own. It also covers a result the model had
    // before the signal was connected.
    m_update->setVisible(m_model.hasNewVersion());
}

// Until a changed result arrives, the button keeps the state from the last check.
void KSAboutView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model.refreshNewVersionFlag();
}
