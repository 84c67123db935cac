#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <memory>

namespace AINetwork {
// POST "v1/user/login/device_id": the device's guest sign-in. Carries the token adapter's exclusion
// header, so the adapter lets it through. Only the token adapter sends it.
// Reply: ResultModal<UserLogin::ResultModel>.
std::shared_ptr<ServiceRequest> deviceLogin();
// GET "v1/user/info" with the common fields. Reply: ResultModal<UserLogin::ResultModel>.
std::shared_ptr<ServiceRequest> userInfo();
// DELETE "/v1/user/delete". Reply: ResultNoDataModal<UserLogin::ResultModel>.
std::shared_ptr<ServiceRequest> deleteUser();
} // namespace AINetwork
