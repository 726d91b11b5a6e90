#include "platform/core/Application.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/SettingsBlock.h"
#include "platform/core/World.h"

extern char** environ;

namespace hw {

namespace {
ApplicationState& App() {
    return World::Current()->app();
}

// Untrusted text shown in a diagnostic: control characters could fake further lines.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// An absolute http or https address with a host and no whitespace or control characters.
bool IsWebAddress(const std::string& url) {
    const size_t sep = url.find("://");
    if (sep == std::string::npos) return false;
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https") return false;
    if (url.size() == sep + 3 || url[sep + 3] == '/') return false;
    return std::none_of(url.begin(), url.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The opener's full path, found before forking so that the child only calls exec.
// Relative PATH entries are skipped: they would run whatever lies in the working folder.
std::string FindProgram(const std::string& name) {
    if (name.empty()) return {};
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* env = std::getenv("PATH");
    std::string path = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/' && IsExecutableFile(dir + "/" + name))
            return dir + "/" + name;
        start = end + 1;
    }
    return {};
}

// Starts `program url` detached (double fork, so no child is left to reap), with the
// address as one argument and no shell in between.
bool Launch(const std::string& program, const std::string& url) {
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()),
                               nullptr};
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            if (devNull >= 0) {
                ::dup2(devNull, 0);
                ::dup2(devNull, 1);
                ::dup2(devNull, 2);
            }
            // The browser must not inherit the game's files (the save database, say).
            ::close_range(3, ~0U, 0);
            ::execve(program.c_str(), argv.data(), environ);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

void Application::Quit() {
    World::Current()->Quit();
}

const std::string& Application::persistentDataPath() {
    auto& a = App();
    if (!a.dataDirReady) {
        a.dataDirReady = CreateOwnerOnlyFolder(a.dataDir);
        if (!a.dataDirReady)
            Log::Diag("app data folder \"" + a.dataDir +
                      "\" cannot be created: " + std::strerror(errno));
    }
    return a.dataDir;
}

bool Application::CreateOwnerOnlyFolder(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return false;
    fs::path folder = fs::path(path).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    // chmod as well: the umask may have taken bits the owner needs.
    if (::mkdir(folder.c_str(), 0700) == 0) return ::chmod(folder.c_str(), 0700) == 0;
    const int error = errno;  // kept for the caller's message
    const bool exists = error == EEXIST && fs::is_directory(folder, ec);
    errno = error;
    return exists;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Diag("OpenURL: refused \"" + Printable(url) +
                  "\": only http and https addresses open");
        return false;
    }
    World* world = World::Current();
    const std::string opener = world->app().urlOpener.value_or(world->headless() ? "" : "xdg-open");
    const std::string program = FindProgram(opener);
    if (program.empty()) {
        Log::Diag("OpenURL: no opener" + (opener.empty() ? std::string() : " (" + opener + ")") +
                  " here; the address was " + url);
        return false;
    }
    if (!Launch(program, url)) {
        Log::Diag("OpenURL: " + program + " could not be started for " + url);
        return false;
    }
    Log::Diag("OpenURL: " + url);
    return true;
}

RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
    constexpr RuntimePlatform built = RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    constexpr RuntimePlatform built = RuntimePlatform::IPhone;
#else
    constexpr RuntimePlatform built = RuntimePlatform::Desktop;
#endif
    return App().platform.value_or(built);
}

bool Application::isMobilePlatform() {
    return platform() != RuntimePlatform::Desktop;
}

bool Application::isDevelopmentBuild() {
#ifdef NDEBUG
    constexpr bool built = false;
#else
    constexpr bool built = true;
#endif
    return App().developmentBuild.value_or(built);
}

std::string Application::Address(const std::string& name) {
    // Placeholders on a reserved domain until the game has real pages.
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"store", "https://hollow-ward.example/store"},
        {"appstore", "https://hollow-ward.example/store/ios"},
        {"web", "https://hollow-ward.example/"},
        {"social", "https://hollow-ward.example/community"},
        {"twitter", "https://hollow-ward.example/community/twitter"},
        {"facebook", "https://hollow-ward.example/community/facebook"},
        {"privacy", "https://hollow-ward.example/privacy"},
    };
    std::string address;
    for (const auto& [key, value] : kDefaults)
        if (name == key) address = value;
    if (address.empty()) return address;
    SettingsBlock(World::Current()->project(), "addresses").Read(name.c_str(), address);
    return address;
}

int Application::targetFrameRate() {
    return App().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    App().targetFrameRate = fps;
}

int Screen::width() {
    return App().screen.width;
}
int Screen::height() {
    return App().screen.height;
}
Resolution Screen::currentResolution() {
    return App().currentResolution;
}
void Screen::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    auto& a = App();
    a.screen.width = std::max(1, width);
    a.screen.height = std::max(1, height);
    if (refreshRate > 0) a.screen.refreshRate = refreshRate;
    a.fullScreen = fullScreen;
}
bool Screen::fullScreen() {
    return App().fullScreen;
}
void Screen::SetNeverSleep(bool neverSleep) {
    App().neverSleep = neverSleep;
}

int QualitySettings::GetQualityLevel() {
    return App().qualityLevel;
}
void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    auto& a = App();
    a.qualityLevel = std::clamp(level, 0, 2);
    a.qualityExpensiveChanges = applyExpensiveChanges;
}

}  // namespace hw
