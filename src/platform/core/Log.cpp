/*
 * Stores log lines and hands each new one to an optional echo. The static Log calls share one
 * helper, which stamps a line with the current World's frame count or, without a World, prints all
 * but Info to standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/World.h"

namespace hw {

void LogBook::Write(LogLevel level, std::string text, long frame) {
    lines_.push_back({level, std::move(text), frame});
    // The echo must not keep this reference: a later write can move the stored lines.
    if (echo_) echo_(lines_.back());
}

bool LogBook::Contains(std::string_view text) const {
    return Count(text) > 0;
}

size_t LogBook::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines_)
        if (l.level != LogLevel::Diag && l.text == text) ++n;
    return n;
}

bool LogBook::ContainsDiag(std::string_view substring) const {
    for (const auto& l : lines_)
        if (l.level == LogLevel::Diag && l.text.find(substring) != std::string::npos) return true;
    return false;
}

namespace {
void Write(LogLevel level, std::string_view text) {
    if (World* w = World::Current()) {
        w->log().Write(level, std::string(text), w->frameCount());
    } else if (level != LogLevel::Info) {
        // The length is passed along because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Diag(std::string_view text) {
    Write(LogLevel::Diag, text);
}

}  // namespace hw
