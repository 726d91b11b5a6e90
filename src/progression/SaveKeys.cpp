/*
 * Builds the storage keys of a savegame slot, deletes a slot's records and finds the scene a slot
 * continues in. A stored header passes two checks before its scene is used: it must load, and its
 * scene name must be plain. The clock functions turn a local time into the text of the header's
 * date and time.
 */
#include "progression/SaveKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/core/Log.h"
#include "platform/storage/SaveStorage.h"
#include "progression/SaveTypeGame.h"

namespace ward {

std::string SaveKeys::Slot(int slot, std::string_view suffix) {
    return "Savegame_" + std::to_string(slot) + std::string(suffix);
}

std::array<std::string, 7> SaveKeys::DeleteOrder(int slot) {
    return {Slot(slot, "/Doors"),
            Slot(slot, "/Enables"),
            Slot(slot, "/Events"),
            Slot(slot, "/Movings"),
            Slot(slot, "/Enemies"),
            Player(slot),
            Header(slot)};
}

void SaveKeys::DeleteSlot(hw::SaveStorage& storage, int slot) {
    for (const std::string& key : DeleteOrder(slot)) storage.Delete(key);
}

namespace {
bool IsSceneName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast matters, because isalnum is undefined for negative char values. Dots and
        // slashes fail the test, so "../x" is refused.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}
}  // namespace

std::optional<std::string> SaveKeys::SavedScene(hw::SaveStorage& storage, int slot) {
    std::optional<hw::SaveTypeGame> header = storage.Load<hw::SaveTypeGame>(Header(slot));
    if (!header) return std::nullopt;
    if (!IsSceneName(header->_Scene)) {
        hw::Log::Error("Savegame of slot " + std::to_string(slot) +
                       " names no scene; a new game starts");
        return std::nullopt;
    }
    return header->_Scene;
}

// A header that fails to load or names no plain scene also leads to "Level_1".
std::string SaveKeys::SceneOfSlot(hw::SaveStorage& storage, int slot) {
    return SavedScene(storage, slot).value_or("Level_1");
}

std::string SaveKeys::FormatDate(const std::tm& local) {
    // tm_mon counts from 0 and tm_year from 1900: day 5, month 2, year 124 gives "5.3.2024".
    return std::to_string(local.tm_mday) + "." + std::to_string(local.tm_mon + 1) + "." +
           std::to_string(local.tm_year + 1900);
}

std::string SaveKeys::FormatTime(const std::tm& local) {
    // Hours 0 and 12 both show as 12; 15:07 gives "03:07".
    int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour12, local.tm_min);
    return text;
}

std::tm SaveKeys::LocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace ward
