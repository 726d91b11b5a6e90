#pragma once
#include <string>

namespace hw {
class GameObject;
class Transform;
}  // namespace hw

namespace ward {

class Settings;

// The three savegame slots as the menus show and start them. A slot holds a savegame
// exactly when its header exists; on screen it is two alternative buttons,
// "GameBlock_N_New" and "GameBlock_N_Load", the second captioned from the header.
struct SavegameSlots {
    static bool Exists(int slot);

    // Shows the Load button of a used slot, the New button of an empty one; the Load button's
    // children "GameDateTxt" and "GameTimeTxt" (and "GameSceneTxt" where the card has one)
    // get the header's `_Date`, `_Time` and `_Scene` as stored.
    static void Refresh(hw::Transform& buttons, int slot, bool used);

    // The chosen slot is continued when it holds a savegame, else a new game starts in it.
    static void Choose(Settings& settings, int slot);

    // The scene the chosen slot starts: a new game "Level_1" with no ammunition carried
    // over, a continued one the header's scene ("Level_1" if the header cannot be read).
    static std::string SceneToLoad(Settings* settings);

    // The text of a text label or a 3D text on `object`, whichever it has.
    static void SetText(hw::GameObject& object, const std::string& text);
};

}  // namespace ward
