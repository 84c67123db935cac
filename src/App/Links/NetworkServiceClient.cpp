/*
 * Connects the app context with the service layer's shared objects: request configuration, sign-in
 * context and token adapter. On the way down, the app's sign-in state, token and error callback
 * are put into them; on the way back, handlers set in the constructor pass records, app states and
 * sign-in prompts to the context. Each of these handlers checks that the context still exists, and
 * the destructor clears them.
 */
#include "App/Links/NetworkServiceClient.h"

#include "Foundation/NotificationCenter.h"
#include "App/AppContext.h"
#include "Service/Pipeline/ServiceRequest.h"
#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/SignInContext.h"
#include "Service/TokenAdapter.h"
#include "Service/UserLogin.h"

#include <QPointer>

namespace {
const QString kAuthorization = QStringLiteral("Authorization");
} // namespace

NetworkServiceClient::NetworkServiceClient(AppContext &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
{
    auto &configure = AINetwork::PublicConfigure::shared();
    // The context lives for the whole run: the providers may be called from any thread.
    AppContext *shared = &context;
    configure.setDeviceIdProvider([shared] { return shared->deviceId(); });
    configure.setAppVersionProvider([shared] { return shared->appVersion(); });

    QPointer<AppContext> ctx(&context);
    auto &signIn = AINetwork::SignInContext::shared();
    // The two sides have their own record types, so a record crosses as JSON; setSignInState()
    // does the reverse.
    signIn.setSaveUserLoginInfoHandler([ctx](const AINetwork::UserLogin::ResultModel &record) {
        if (ctx)
            ctx->saveUserLoginInfo(SignInRecord::fromJson(record.toJson()));
    });
    signIn.setAppStateHandler([ctx](AINetwork::AppState state) {
        // The cast, like the one in setSignInState(), is right only while both AppState enums
        // number their states alike.
        if (ctx)
            ctx->updateAppState(AppState(int(state)));
    });
    signIn.setSignInHandler([ctx](const AINetwork::SignInPrompt &prompt) {
        if (!ctx)
            return;
        // Signing out comes first, so whoever hears the notification finds signOut() already
        // called.
        ctx->signOut();
        NotificationCenter::shared().post(QStringLiteral("ShowLoginNotificationName"),
                                          QVariantMap{{QStringLiteral("closeAble"), prompt.closeAble},
                                                      {QStringLiteral("incomeTitle"), prompt.incomeTitle}});
    });
}

NetworkServiceClient::~NetworkServiceClient()
{
    auto &signIn = AINetwork::SignInContext::shared();
    signIn.setSaveUserLoginInfoHandler(nullptr);
    signIn.setAppStateHandler(nullptr);
    signIn.setSignInHandler(nullptr);
}

void NetworkServiceClient::setSignInState(bool appInitAble, const std::optional<SignInRecord> &record,
                                          AppState state)
{
    auto &signIn = AINetwork::SignInContext::shared();
    signIn.setAppState(AINetwork::AppState(int(state)));
    signIn.setUserLoginInfo(record ? AINetwork::UserLogin::ResultModel::fromJson(record->toJson())
                                   : std::nullopt);
    // Set last, when the state and the record that go with it are already in place.
    signIn.setAppInitAble(appInitAble);
}

void NetworkServiceClient::setAuthorization(const std::optional<QString> &token)
{
    auto &configure = AINetwork::PublicConfigure::shared();
    // An empty token text still sets the header; only none removes it.
    if (token)
        configure.setHeader(kAuthorization, *token);
    else
        configure.removeHeader(kAuthorization);
}

void NetworkServiceClient::dropSharedHeaders()
{
    // The "Authorization" header goes too, so setAuthorization() has to be called again before the
    // shared headers carry a token.
    AINetwork::PublicConfigure::shared().setHeaders(std::nullopt);
}

void NetworkServiceClient::installTokenAdapter()
{
    AINetwork::PublicConfigure::shared().appendInterceptor(TokenAdapter::shared());
}

void NetworkServiceClient::setErrorCallback(std::function<void(const RequestFailure &)> callback)
{
    // The callback must not be empty: calling an empty std::function throws once an error arrives.
    AINetwork::PublicConfigure::shared().setErrorCallBack(
        [callback](const RequestError &error, const std::optional<QNetworkRequest> &request) {
            RequestFailure failure;
            // The service's own code wins; error.code fills in when there is none.
            failure.code = error.serviceCode().value_or(error.code);
            failure.description = error.description;
            failure.hasRequest = request.has_value();
            if (request && request->hasRawHeader(kAuthorization.toLatin1()))
                failure.authorization = QString::fromLatin1(request->rawHeader(kAuthorization.toLatin1()));
            callback(failure);
        });
}

void NetworkServiceClient::cancelAllRequests()
{
    // The requests sent without a sign-in are nobody's: the sign-in window's picture, code and sign-in (which
    // a refused token opens before the sign-out runs), the feedback, the app configuration go on.
    const QByteArray name = TokenAdapter::excludeHeaderName().toUtf8();
    const QByteArray value = TokenAdapter::excludeHeaderValue().toUtf8();
    // The predicate picks the requests to keep, not those to cancel. A request lacking the header
    // gives an empty value, which differs from any non-empty marker.
    AINetwork::cancelAllRequests(
        [name, value](const QNetworkRequest &request) { return request.rawHeader(name) == value; });
}

void NetworkServiceClient::touchCompletionEmpty()
{
    // Only the sign-in decision of the token adapter is wanted here, not the request itself.
    TokenAdapter::shared()->ensureSignIn();
}

void NetworkServiceClient::sendCompletionEmpty(std::function<void(const std::optional<QString> &)> done)
{
    AINetwork::get(QStringLiteral("v1/completion/empty"))
        ->response(this, [done](const RequestResult<AINetwork::RawReply> &result) {
            // An error without text still arrives as a failure: the optional then holds an empty
            // string, so `done` must test for presence, not content.
            done(result.ok() ? std::nullopt : std::optional(result.error().description));
        });
}
