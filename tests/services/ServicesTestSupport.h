#pragma once
// Shared by the platform-service tests.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/OverlayPainter.h"
#include "platform/render/RenderModule.h"
#include "support/FastStorage.h"
#include "support/TempFolder.h"

namespace hw::test {

inline WorldOptions Options(const std::filesystem::path& dataDir) {
    WorldOptions o;
    o.seed = 1;
    o.dataDir = dataDir.string();
    return o;
}

// The permission bits of a file or folder, -1 if it is missing.
inline int Mode(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// Something to run routines on.
class RoutineHost : public Behaviour {};

constexpr double kFrame = 1.0 / 60.0;

// Runs the renderer's overlays of `world` on a 1280 x 720 view and keeps what they draw.
struct PaintedOverlays final : OverlayPainter {
    std::vector<Color> panels;
    std::vector<std::string> texts;

    explicit PaintedOverlays(World& world) {
        for (const auto& o : world.Module<RenderModule>().overlays()) o.draw(*this);
    }
    float width() const override { return 1280; }
    float height() const override { return 720; }
    void Panel(Color c) override { panels.push_back(c); }
    void Text(const std::string& text, Rect, float, TextAnchor, Color) override {
        texts.push_back(text);
    }
};

}  // namespace hw::test
