#pragma once
#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace hw {
class SaveStorage;
}

namespace ward {

// Storage keys of the settings record and the three savegame slots, and the clock formats
// of a savegame header.
struct SaveKeys {
    static constexpr const char* kSettings = "Settings";
    static constexpr int kSlots = 3;

    // "Savegame_" + slot + suffix, e.g. Slot(2, "/Player").
    static std::string Slot(int slot, std::string_view suffix);
    static std::string Header(int slot) { return Slot(slot, "/SaveGame"); }
    static std::string Player(int slot) { return Slot(slot, "/Player"); }

    // The keys a slot's delete removes, in order; the header, which marks the slot as used,
    // goes last.
    static std::array<std::string, 7> DeleteOrder(int slot);
    static void DeleteSlot(hw::SaveStorage& storage, int slot);

    // The scene a slot's savegame names, if the slot holds one and it names a scene by a
    // plain name (a stored path could reach files outside the scene folder).
    static std::optional<std::string> SavedScene(hw::SaveStorage& storage, int slot);
    // The scene a slot continues in: its savegame's scene, or "Level_1" for an empty slot.
    static std::string SceneOfSlot(hw::SaveStorage& storage, int slot);

    // "d.M.yyyy" and "hh:mm" (12-hour clock, no marker) of a local time.
    static std::string FormatDate(const std::tm& local);
    static std::string FormatTime(const std::tm& local);
    static std::tm LocalNow();
};

}  // namespace ward
