#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/WorldModule.h"

namespace hw {

enum class AnalyticsResult { Ok, AnalyticsDisabled, InvalidData, WriteFailed };

// The analytics service. Named events go, one line each ("<UTC time>\t<name>"), to a file
// in the app data folder while collection is on; while it is off nothing is written and the
// event is only counted. Nothing else is collected here: no device data, no user id, so the
// device-statistics and user-tracking switches only record the choice.
class Analytics : public WorldModule {
public:
    explicit Analytics(World& world);
    static Analytics& Current();

    // Collection and performance reporting live in the application state.
    bool collectionEnabled() const;
    void SetCollectionEnabled(bool enabled);
    bool performanceReporting() const;
    void SetPerformanceReporting(bool enabled);
    bool deviceStatsEnabled() const { return deviceStats_; }
    void SetDeviceStatsEnabled(bool enabled) { deviceStats_ = enabled; }
    bool initializeOnStartup() const { return initializeOnStartup_; }
    void SetInitializeOnStartup(bool enabled) { initializeOnStartup_ = enabled; }
    bool limitUserTracking() const { return limitUserTracking_; }
    void SetLimitUserTracking(bool limit) { limitUserTracking_ = limit; }

    // An event without parameters. Names are 1..100 characters without control characters.
    AnalyticsResult CustomEvent(std::string_view name);

    // Events written to the file this run, and those held back while collection was off.
    long writtenCount() const { return written_; }
    long heldCount(std::string_view name) const;
    long heldCount() const { return heldTotal_; }

    // The event file (in the app data folder).
    std::string filePath() const;

private:
    bool Append(std::string_view name);

    std::string fileName_ = "analytics.log";
    bool deviceStats_ = true;
    bool initializeOnStartup_ = true;
    bool limitUserTracking_ = false;
    long written_ = 0;
    long heldTotal_ = 0;
    std::map<std::string, long, std::less<>> held_;
};

}  // namespace hw
