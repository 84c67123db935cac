#pragma once

#include "Service/Pipeline/ServiceRequest.h"

#include <QString>

#include <memory>

namespace AINetwork {
// GET "v1/invite/list" with "page", "page_size", "app_name", "app_version"; a signed-in request like any
// other (no header of its own). Its reply is read as it came (ServiceRequest::response), whatever the status.
std::shared_ptr<ServiceRequest> inviteList(int page, int pageSize);

// POST "/v1/invite/create" {"type": "link", "from": "mac", "invitation_msg": invitationMessage(...)}.
// Carries the exclusion header. Decode as ResultNoDataModal<AppInviteConfig::LinkResultModel>.
std::shared_ptr<ServiceRequest> createInvite(const QString &message, const QString &name);

// GET "/v1/invite/config". Carries the exclusion header.
// Decode as ResultNoDataModal<AppInviteConfig::ResultModel>.
std::shared_ptr<ServiceRequest> inviteConfig();

// The indented JSON text of {"name": name, "msg": message}, sent as one string.
QString invitationMessage(const QString &name, const QString &message);
} // namespace AINetwork
