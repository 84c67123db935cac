/*
 * Builds the two bot directory requests: a search whose query is filled from the program's
 * configuration and the caller's filters, and an add whose body is made by `addBotBody`. Neither
 * sends anything here; the caller gets the request.
 */
#include "Service/BotEndpoints.h"

#include "Foundation/Text/InterfaceLanguage.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/SystemRobots.h"
#include "Service/TokenAdapter.h"

#include <QRegularExpression>

namespace AINetwork {

std::shared_ptr<ServiceRequest> findBots(std::optional<int> page, const std::optional<QString> &keyword,
                                         const std::optional<QString> &category)
{
    const PublicConfigure &configure = PublicConfigure::shared();
    SystemRobots::RequestModal query;
    query.appName = appName();
    query.appVersion = configure.appVersion();
    query.deviceId = configure.deviceId();
    query.language = InterfaceLanguage::currentLanguageCode();
    // The filters are handed on as optionals, so an unset page, keyword or category stays distinct
    // from 0 or an empty text.
    query.page = page;
    query.keyword = keyword;
    query.category = category;
    return request(serviceURL(QStringLiteral("v1/bots/find")), QByteArrayLiteral("GET"), query.toJson(),
                   TokenAdapter::excludeHeaders());
}

QJsonObject addBotBody(const QString &idText)
{
    // QString::toLongLong alone would take spaces around the digits.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    // Stays false when the pattern does not match, as the conversion is then skipped. "42" gives
    // 42 and " 42" gives null; "9223372036854775808" matches but overflows 64 bits, so it gives
    // null too.
    bool ok = false;
    const qint64 id = decimal.match(idText).hasMatch() ? idText.toLongLong(&ok) : 0;
    return {{QStringLiteral("bot_id"), ok ? QJsonValue(id) : QJsonValue(QJsonValue::Null)}};
}

std::shared_ptr<ServiceRequest> addBot(const QString &idText)
{
    return request(serviceURL(QStringLiteral("v1/bots/add")), QByteArrayLiteral("POST"), addBotBody(idText),
                   TokenAdapter::excludeHeaders());
}

} // namespace AINetwork
