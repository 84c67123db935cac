/*
 * Builds the service's user requests from a path, a verb and, where needed, fields. TokenAdapter
 * calls deviceLogin, which in turn takes its exclusion headers from TokenAdapter, so the two must
 * change together.
 */
#include "Service/UserEndpoints.h"

#include "Service/Pipeline/ServiceSenders.h"
#include "Service/PublicConfigure.h"
#include "Service/ServiceAddress.h"
#include "Service/TokenAdapter.h"
#include "Service/UserLogin.h"

namespace AINetwork {

std::shared_ptr<ServiceRequest> deviceLogin()
{
    const AINetwork::PublicConfigure &configure = AINetwork::PublicConfigure::shared();
    // The values follow RequestModal's field order; its fields are all QString, so the compiler
    // would not catch a swap.
    const UserLogin::RequestModal body{appName(), configure.appVersion(), configure.deviceId()};
    return request(serviceURL(QStringLiteral("v1/user/login/device_id")), QByteArrayLiteral("POST"),
                   body.toJson(), TokenAdapter::excludeHeaders());
}

std::shared_ptr<ServiceRequest> userInfo()
{
    return request(serviceURL(QStringLiteral("v1/user/info")), QByteArrayLiteral("GET"), commonParameters());
}

std::shared_ptr<ServiceRequest> deleteUser()
{
    return request(serviceURL(QStringLiteral("/v1/user/delete")), QByteArrayLiteral("DELETE"));
}

} // namespace AINetwork
