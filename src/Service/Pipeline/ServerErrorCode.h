#pragma once

#include "Service/Pipeline/ServiceError.h"

#include <QString>

#include <optional>

// The service's failure codes of a chat answer, with the sentence the user sees for each.
enum class ServerErrorCode {
    unknown,
    waitPreviousQuery = 1101,
    noApiKey = 1103,
    waitApiKeyTimeout = 1104,
    noGpt4ApiKey = 1108,
    gpt4LimitReached = 1109,
    gptLimitReached = 1110,
    gpt4UsageLimit = 1111,
    sensitiveContent = 1115,
    realTimeQueryFailed = 1116,
    videoParsingFailed = 1119,
    invalidVideoSubtitles = 1120,
    videoSubtitlesTooLong = 1121,
    claudeLimitReached = 1122,
    palmLimitReached = 1125,
    palmSecurityPolicy = 1126,
    imageChatLimitReached = 1131,
    contentPolicyFiltered = 1132,
    openaiBusy = 1501,
    openaiTimeout = 1502,
    clientStopCompletion = 1503,
    openaiUsageLimit = 1504,
    openaiResponseTimeout = 1505,
    openaiStopResponse = 1506,
    openaiFormatError = 1507,
    langchainNoFinalAnswer = 1508,
    claudeStopResponse = 1509,
    claudeTimeout = 1510,
    claudeResponseTimeout = 1511,
    claudeBusy = 1512,
    palmStopResponse = 1513,
    palmTimeout = 1514,
    palmBusy = 1515,
    unexpectedFunctionCall = 1516,
};

// The entry of a service code; unknown for every code not listed (no ranges).
ServerErrorCode serverErrorCode(int code);
// The entry's sentence, through the translations; empty for unknown.
QString serverErrorText(ServerErrorCode code);
// The sentence for a failed answer: the code's text; for other codes the error's (translated) domain, or
// the generic text followed by ":" and the code when the domain is empty; the generic text without error.
QString serverErrorMessage(const std::optional<ServiceError> &error);
