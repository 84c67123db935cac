#pragma once

#include "App/CountryTable.h"
#include "FakeServiceProcess.h"
#include "Foundation/Log/AnalyticsSink.h"
#include "ManualScheduler.h"
#include "Service/PublicConfigure.h"
#include "Views/Login/KSSignInView.h"

#include <QApplication>
#include <QFile>
#include <QTest>

// The sign-in views on the fake service: one fake per test program, the service address pointed at it, and
// the analytics events seen since the last reset.
class SignInFixture
{
public:
    SignInFixture()
    {
        if (!fake.start())
            return;
        qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
        AINetwork::PublicConfigure::shared().setDeviceIdProvider(
            [] { return QStringLiteral("device-under-test"); });
        m_observer = AnalyticsSink::instance().addObserver(
            [this](const QString &name, const std::optional<QVariantMap> &parameters) {
                events.append({name, parameters.value_or(QVariantMap())});
            });
        started = true;
    }
    ~SignInFixture() { AnalyticsSink::instance().removeObserver(m_observer); }

    static QByteArray countryJson()
    {
        QFile file(QString::fromLatin1(CountryTable::kResource));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void reset()
    {
        region.reset();
        fake.reset();
        events.clear();
        closeWindows();
    }

    static void closeWindows()
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(KSSignInView::windowIdentifier))
                delete window;
    }

    // Links that record what would open in the browser, with the sign-in window's closing and the country
    // table of the real program, and `region` as the system's region.
    SignInSheetModel::Links links()
    {
        SignInSheetModel::Links links = KSSignInView::defaultLinks();
        links.terms = QUrl(QStringLiteral("https://example.invalid/terms"));
        links.privacy = QUrl(QStringLiteral("https://example.invalid/privacy"));
        links.open = [this](const QUrl &url) { opened.append(url); };
        links.countries = table.countrys;
        links.countryInfo = table.countryInfo;
        links.region = [this] { return region; };
        return links;
    }

    // The events of one name, in order.
    QList<QVariantMap> eventsNamed(const QString &name) const
    {
        QList<QVariantMap> list;
        for (const auto &[eventName, parameters] : events)
            if (eventName == name)
                list.append(parameters);
        return list;
    }

    FakeServiceProcess fake;
    bool started = false;
    ManualScheduler scheduler;
    CountryTable table = CountryTable::parse(countryJson()).value_or(CountryTable());
    std::optional<QString> region;
    QList<std::pair<QString, QVariantMap>> events;
    QList<QUrl> opened;

private:
    int m_observer = -1;
};
