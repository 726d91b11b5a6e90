/*
 * Appends named events to a text file in the app data folder, one line with timestamp and name per
 * event. CustomEvent checks the name first, then the collection switch, and only then calls
 * Append. While collection is off, events are merely counted by name. The switches live in the
 * application state, not in this module.
 */
#include "platform/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/core/SettingsBlock.h"
#include "platform/core/World.h"

namespace hw {

namespace {
constexpr size_t kMaxNameLength = 100;

// Tab and newline separate the fields and lines of the file, so a name containing them would break
// its format. The length counts bytes: 100 pass, 101 do not. The cast keeps bytes from 0x80 up, as
// in UTF-8 text, from comparing as negative and being refused.
bool ValidName(std::string_view name) {
    return !name.empty() && name.size() <= kMaxNameLength &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// 2024-05-01T12:30:05.123Z
std::string UtcTimestamp() {
    using namespace std::chrono;
    // Read once, so that the seconds and the milliseconds belong to the same instant.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long ms =
        static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    // tm counts years from 1900 and months from 0, hence the two additions. Milliseconds are
    // padded to three digits, so 7 becomes 007.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return text;
}
}  // namespace

Analytics::Analytics(World& world) : WorldModule(world) {
    // Works on a copy, so a refused setting leaves fileName_ untouched.
    std::string file = fileName_;
    SettingsBlock(world.project(), "analytics").Read("file", file);
    // A plain file name: the event file stays inside the app data folder.
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos)
        Log::Diag("project settings: analytics.file must be a plain file name; keeping " +
                  fileName_);
    else
        fileName_ = file;
}

Analytics& Analytics::Current() {
    return World::Current()->Module<Analytics>();
}

bool Analytics::collectionEnabled() const {
    return world().app().analyticsEnabled;
}
void Analytics::SetCollectionEnabled(bool enabled) {
    world().app().analyticsEnabled = enabled;
}
bool Analytics::performanceReporting() const {
    return world().app().performanceReporting;
}
void Analytics::SetPerformanceReporting(bool enabled) {
    world().app().performanceReporting = enabled;
}

std::string Analytics::filePath() const {
    return world().app().dataDir + "/" + fileName_;
}

// Looks up without inserting; a name that was never held gives 0.
long Analytics::heldCount(std::string_view name) const {
    auto it = held_.find(name);
    return it == held_.end() ? 0 : it->second;
}

AnalyticsResult Analytics::CustomEvent(std::string_view name) {
    if (!ValidName(name)) {
        Log::Diag(
            "analytics: event name refused (empty, over 100 characters or with control "
            "characters)");
        return AnalyticsResult::InvalidData;
    }
    if (!collectionEnabled()) {
        ++heldTotal_;
        auto it = held_.find(name);
        // A new name starts at 0 and is raised just below, so its first event counts as 1. Only
        // the number is kept, not the time of each event.
        if (it == held_.end()) it = held_.emplace(std::string(name), 0).first;
        ++it->second;
        return AnalyticsResult::AnalyticsDisabled;
    }
    if (!Append(name)) return AnalyticsResult::WriteFailed;
    // Counts lines that were written in full; a failed write has already returned.
    ++written_;
    return AnalyticsResult::Ok;
}

bool Analytics::Append(std::string_view name) {
    World::Scope scope(world());
    Application::persistentDataPath();  // creates the folder on first use
    const std::string path = filePath();
    const std::string line = UtcTimestamp() + "\t" + std::string(name) + "\n";
    // Opened and closed for each event, so no descriptor stays open in between. A new file is
    // readable and writable by its owner only.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    // One write per line: with O_APPEND a line never lands inside another.
    if (ok) ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Saved before close, which may overwrite errno and so hide the reason for the failure.
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (!ok) Log::Diag("analytics: cannot write " + path + ": " + std::strerror(error));
    return ok;
}

}  // namespace hw
