#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// Info, Warning and Error are the game's own log lines (fixed texts); Diag is the engine's
// diagnostic channel, shown only with --verbose and never mixed into the game's lines.
enum class LogLevel { Info, Warning, Error, Diag };

struct LogLine {
    LogLevel level;
    std::string text;
    long frame;
};

// The in-memory log of one World; tests read it, the runners echo it.
class LogBook {
public:
    void Write(LogLevel level, std::string text, long frame);
    const std::vector<LogLine>& lines() const { return lines_; }
    // True if a game log line (not a diagnostic) equals `text`.
    bool Contains(std::string_view text) const;
    bool ContainsDiag(std::string_view substring) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }
    void SetEcho(std::function<void(const LogLine&)> echo) { echo_ = std::move(echo); }

private:
    std::vector<LogLine> lines_;
    std::function<void(const LogLine&)> echo_;
};

// Writes to the current World's log book; without a World, errors and diagnostics go to
// standard error so that nothing is silently lost.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Diag(std::string_view text);
};

}  // namespace hw
