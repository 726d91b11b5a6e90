#pragma once
#include <optional>
#include <string>

namespace hw {

// What the game runs on; the menus and adverts ask.
enum class RuntimePlatform { Desktop, Android, IPhone };

struct Resolution {
    int width = 1280;
    int height = 720;
    int refreshRate = 60;
};

// Application, screen and quality state of one World. The desktop front end applies it;
// headless runs only keep it.
struct ApplicationState {
    bool quitRequested = false;
    bool paused = false;
    int targetFrameRate = -1;
    std::string dataDir;
    bool dataDirReady = false;  // created (or found) on first use
    // The program that opens web addresses: unset means "xdg-open" in a window and none in
    // headless runs (a test or a bot must not start a browser); empty means none.
    std::optional<std::string> urlOpener;
    // Unset: the platform and build kind this program was compiled for.
    std::optional<RuntimePlatform> platform;
    std::optional<bool> developmentBuild;
    Resolution screen;
    Resolution currentResolution;
    bool fullScreen = false;
    bool neverSleep = false;
    int qualityLevel = 2;
    bool qualityExpensiveChanges = false;
    bool analyticsEnabled = true;
    bool performanceReporting = true;
};

// The current World's application state, for game code.
struct Application {
    static void Quit();
    // The app data folder; the first use creates it, owner-only.
    static const std::string& persistentDataPath();
    // Hands an http or https address to the desktop's opener; anything else, or no opener,
    // only gets a diagnostic line. True when the opener was started.
    static bool OpenURL(const std::string& url);
    // Creates the folder (parents as needed) with mode 0700; an existing folder is left as
    // it is. True when the folder exists afterwards.
    static bool CreateOwnerOnlyFolder(const std::string& path);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    // A build with its checks on (no NDEBUG), unless the state says otherwise.
    static bool isDevelopmentBuild();
    // The address named `name` ("store", "appstore", "web", "social", "twitter", "facebook",
    // "privacy") from the "addresses" block of project.json, else our own placeholder;
    // empty for an unknown name.
    static std::string Address(const std::string& name);
};

struct Screen {
    static int width();
    static int height();
    static Resolution currentResolution();
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = 0);
    static bool fullScreen();
    static void SetNeverSleep(bool neverSleep);
};

struct QualitySettings {
    static int GetQualityLevel();
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
};

}  // namespace hw
