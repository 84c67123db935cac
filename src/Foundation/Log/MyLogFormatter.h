#pragma once

#include <spdlog/formatter.h>

// Writes one log-file entry: "yyyy-MM-dd HH:mm:ss.SSS [level] [file:function:line] message \r&\r".
// The file sink then ends the entry with a line feed. Local time, like every other time the user sees.
class MyLogFormatter : public spdlog::formatter
{
public:
    // Every entry is logged with the level that admits everything, so the level text is the same on each
    // line.
    static constexpr const char *kLevelText = "ALL";

    void format(const spdlog::details::log_msg &msg, spdlog::memory_buf_t &dest) override;
    std::unique_ptr<spdlog::formatter> clone() const override;
};
