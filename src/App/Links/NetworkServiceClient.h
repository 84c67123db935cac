#pragma once

#include "App/Links/ServiceClientLink.h"

#include <QObject>

class AppContext;

// The app shell's link to the service client: the shared request configuration, the token adapter, the
// sign-in state it decides on, and the handlers through which it hands records and app states back.
class NetworkServiceClient : public QObject, public ServiceClientLink
{
    Q_OBJECT
public:
    // Installs the device-id, version and sign-in handlers at once.
    explicit NetworkServiceClient(AppContext &context, QObject *parent = nullptr);
    ~NetworkServiceClient() override;

    void setSignInState(bool appInitAble, const std::optional<SignInRecord> &record, AppState state) override;
    void setAuthorization(const std::optional<QString> &token) override;
    void dropSharedHeaders() override;
    void installTokenAdapter() override;
    void setErrorCallback(std::function<void(const RequestFailure &)> callback) override;
    void cancelAllRequests() override;
    void touchCompletionEmpty() override;
    void sendCompletionEmpty(std::function<void(const std::optional<QString> &)> done) override;

private:
    AppContext &m_context;
};
