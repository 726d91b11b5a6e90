#include "platform/core/Application.h"

#include <algorithm>

#include "platform/core/World.h"

namespace hw {

namespace {
ApplicationState& App() { return World::Current()->app(); }
}  // namespace

void Application::Quit() { World::Current()->Quit(); }
const std::string& Application::persistentDataPath() { return App().dataDir; }
int Application::targetFrameRate() { return App().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps; }

int Screen::width() { return App().screen.width; }
int Screen::height() { return App().screen.height; }
Resolution Screen::currentResolution() { return App().currentResolution; }
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    auto& a = App();
    a.screen.width = std::max(1, width);
    a.screen.height = std::max(1, height);
    if (refreshRate > 0) a.screen.refreshRate = refreshRate;
    a.fullScreen = fullScreen;
}
bool Screen::fullScreen() { return App().fullScreen; }
void Screen::SetNeverSleep(bool neverSleep) { App().neverSleep = neverSleep; }

int QualitySettings::GetQualityLevel() { return App().qualityLevel; }
void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    auto& a = App();
    a.qualityLevel = std::clamp(level, 0, 2);
    a.qualityExpensiveChanges = applyExpensiveChanges;
}

}  // namespace hw
