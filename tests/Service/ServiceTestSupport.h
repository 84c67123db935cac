#pragma once

#include "Foundation/Clock.h"
#include "Service/Pipeline/ServiceRequest.h"
#include "Service/PublicConfigure.h"
#include "Service/SignInContext.h"
#include "Service/TokenAdapter.h"
#include "FakeServiceProcess.h"

#include <QTest>

#include <optional>

// Helpers for tests of the service client against the fake service.
namespace ServiceTestSupport {

// Points the service address at the fake; call before anything reads the address.
inline void useFakeService(const FakeServiceProcess &fake)
{
    qputenv("ORBEL_SERVICE_URL", fake.baseUrl().toString().toUtf8());
}

// The shared state of a fresh run; `started` is the app shell's finished start.
inline void resetClient(bool started)
{
    AINetwork::PublicConfigure::shared().reset();
    AINetwork::SignInContext::shared().reset();
    TokenAdapter::shared()->resetForTests();
    Clock::setSource({});
    AINetwork::PublicConfigure::shared().setDeviceIdProvider(
        [] { return QStringLiteral("device-under-test"); });
    AINetwork::PublicConfigure::shared().setAppVersionProvider([] { return QStringLiteral("2.3.4"); });
    if (started) {
        AINetwork::SignInContext::shared().setAppInitAble(true);
        AINetwork::PublicConfigure::shared().appendInterceptor(TokenAdapter::shared());
    }
}

// Does what the app shell does with a saved sign-in record: keeps it and sends its token.
inline void actLikeTheShell()
{
    AINetwork::SignInContext::shared().setSaveUserLoginInfoHandler(
        [](const AINetwork::UserLogin::ResultModel &record) {
            AINetwork::SignInContext::shared().setUserLoginInfo(record);
            if (record.token)
                AINetwork::PublicConfigure::shared().setHeader(QStringLiteral("Authorization"),
                                                             record.token->token);
        });
}

// Sends `request` and waits for its outcome.
inline std::optional<RequestResult<AINetwork::RawReply>>
send(const std::shared_ptr<AINetwork::ServiceRequest> &request, int timeoutMs = 5000)
{
    auto outcome = std::make_shared<std::optional<RequestResult<AINetwork::RawReply>>>();
    request->response(nullptr,
                      [outcome](const RequestResult<AINetwork::RawReply> &result) { *outcome = result; });
    if (!QTest::qWaitFor([&] { return outcome->has_value(); }, timeoutMs))
        return std::nullopt;
    return *outcome;
}

} // namespace ServiceTestSupport
