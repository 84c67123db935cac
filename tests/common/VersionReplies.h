/*
 * Builds a configuration reply for tests from optional strings; a std::nullopt argument leaves its
 * field unset, which differs from an empty string.
 */
#pragma once

#include "Service/AppConfig.h"

#include <optional>

// A configuration reply carrying only the program's version information ("local_info").
inline AINetwork::AppConfig::ResultModel versionReply(std::optional<QString> force,
                                                      std::optional<QString> latest,
                                                      std::optional<QString> description = std::nullopt)
{
    using AINetwork::AppConfig::ResultModel;
    ResultModel::VersionInfo local;
    local.lastForceVerion = std::move(force);
    local.lastVerion = std::move(latest);
    local.updateDescription = std::move(description);
    ResultModel config;
    // The first member of the update information stays unset, so only the local version record is
    // filled.
    config.updateInfo = ResultModel::UpdateInfo{std::nullopt, local};
    return config;
}
