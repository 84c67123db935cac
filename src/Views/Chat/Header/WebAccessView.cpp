/*
 * Builds a row with an icon, a label and a switch, and keeps the switch in step with a model over
 * stored settings. A click goes to the model, and the model's change signal sets the switch.
 */
#include "Views/Chat/Header/WebAccessView.h"

#include "Foundation/Settings/UserDefaultHelper.h"
#include "Widgets/TextInput/LocalizedKey.h"
#include "Widgets/Buttons/NamedImageLabel.h"
#include "Widgets/Style/ThemedStyleSheet.h"
#include "Widgets/Buttons/ToggleSwitch.h"

#include <QHBoxLayout>
#include <QLabel>

WebAccessView::WebAccessView(WebAccessViewType type, SettingsStore *groupStorage, QWidget *parent)
    : QWidget(parent)
    , m_model(new WebAccessViewModel(type, groupStorage, this))
    , m_toggle(new ToggleSwitch(this))
{
    setObjectName(QStringLiteral("WebAccessView"));
    auto *text = new QLabel(this);
    LocalizedKey::set(text, QStringLiteral(QT_TRANSLATE_NOOP("LocalizedKey", "Web Access")));
    ThemedStyleSheet::apply(text, QStringLiteral("QLabel { color: @mac-text-light2; font-size: 12px; "
                                                 "font-weight: 500; padding-right: 4px; }"));
    text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(type == WebAccessViewType::fastSearch ? 20 : 4, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(new NamedImageLabel(QStringLiteral("web_search"), {}, this));
    auto *textAndSwitch = new QHBoxLayout;
    textAndSwitch->setSpacing(0);
    textAndSwitch->addWidget(text);
    textAndSwitch->addWidget(m_toggle);
    row->addLayout(textAndSwitch);

    // The first value is set by hand, because the connections below carry only later changes.
    m_toggle->setChecked(m_model->webAccess());
    connect(m_toggle, &ToggleSwitch::clicked, m_model, &WebAccessViewModel::setWebAccess);
    connect(m_model, &WebAccessViewModel::webAccessChanged, m_toggle, &ToggleSwitch::setChecked);
}

// Delegates, so both ways of building the row share the layout and connections above; only the
// source of the storage differs.
WebAccessView::WebAccessView(WebAccessViewType type, QWidget *parent)
    : WebAccessView(type, UserDefaultHelper::shared().groupStorage(), parent)
{}

// The stored flag may have changed while the row was hidden, so each show refreshes the model; a
// difference reaches the switch through webAccessChanged.
void WebAccessView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_model->refresh();
}
