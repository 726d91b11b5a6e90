#pragma once
#include <string>

namespace hw {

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
    static const std::string& persistentDataPath();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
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
