/*
 * Checks how saved games become slot cards and starting scenes. Header records go into the store
 * first; the slot functions then read them back to choose a card, fill its captions, or set up the
 * settings from which the scene name is taken. A slot without a header is the empty case. The
 * order matters: a choice must be stored in the settings before the scene is asked for.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TextMesh3D.h"
#include "platform/storage/SaveStore.h"
#include "progression/SaveKeys.h"
#include "progression/SaveTypeGame.h"
#include "progression/SaveTypeSettings.h"
#include "support/LevelFixture.h"
#include "ui/SavegameSlots.h"

namespace ward {
namespace {

// The folder is declared before the world because members are built in that order and the world's
// options are made from it.
struct Slots : ::testing::Test {
    test::TempFolder data;
    hw::World world{test::OptionsFor(data)};
    Settings* settings = nullptr;
    void SetUp() override { settings = &test::MakeSettings(world); }
    void SaveHeader(int slot, const char* scene) {
        hw::SaveStore::Current().Save(SaveKeys::Header(slot),
                                      hw::SaveTypeGame{"24.12.2026", "11:05", scene, 13});
    }
};

// A slot card pair as both menus have it; the captions are 3D text or text labels.
template <class Text>
hw::GameObject& Cards(hw::World& world, int slot) {
    hw::GameObject& buttons = world.CreateGameObject("Buttons");
    const std::string block = "GameBlock_" + std::to_string(slot);
    world.CreateGameObject(block + "_New", &buttons.transform());
    hw::GameObject& load = world.CreateGameObject(block + "_Load", &buttons.transform());
    // The question mark is a marker: a caption that still shows it afterwards was not written.
    for (const char* caption : {"GameDateTxt", "GameTimeTxt", "GameSceneTxt"})
        world.CreateGameObject(caption, &load.transform()).AddComponent<Text>().text = "?";
    return buttons;
}

template <class Text>
std::string Caption(hw::GameObject& buttons, int slot, const char* name) {
    // For slot 2 and the date this gives GameBlock_2_Load/GameDateTxt. It must resolve on a hidden
    // load card too, since the empty slot's captions are read as well.
    const std::string path = "GameBlock_" + std::to_string(slot) + "_Load/" + name;
    return buttons.transform().Find(path)->gameObject().GetComponent<Text>()->text;
}

template <class Text>
void CheckRefresh(Slots& f) {
    f.SaveHeader(2, "Level_4");
    for (int slot : {1, 2}) {
        SCOPED_TRACE(slot);
        hw::GameObject& buttons = Cards<Text>(f.world, slot);
        const bool used = SavegameSlots::Exists(slot);
        EXPECT_EQ(used, slot == 2);
        SavegameSlots::Refresh(buttons.transform(), slot, used);
        const std::string block = "GameBlock_" + std::to_string(slot);
        EXPECT_EQ(buttons.transform().Find(block + "_New")->gameObject().activeSelf(), !used);
        EXPECT_EQ(buttons.transform().Find(block + "_Load")->gameObject().activeSelf(), used);
        EXPECT_EQ(Caption<Text>(buttons, slot, "GameDateTxt"), used ? "24.12.2026" : "?");
        EXPECT_EQ(Caption<Text>(buttons, slot, "GameTimeTxt"), used ? "11:05" : "?");
        EXPECT_EQ(Caption<Text>(buttons, slot, "GameSceneTxt"), used ? "Level_4" : "?");
    }
}

TEST_F(Slots, AUsedSlotShowsItsLoadCardCaptionedFromTheHeaderOnLabelsAnd3DText) {
    CheckRefresh<hw::TextLabel>(*this);
    CheckRefresh<hw::TextMesh3D>(*this);
}

TEST_F(Slots, ChoosingASlotDecidesBetweenANewGameAndTheSavedScene) {
    SaveHeader(3, "Level_5");
    struct Case {
        int slot;
        bool continued;
        const char* scene;
        int ammunition;
    };
    const Case cases[] = {{1, false, "Level_1", 0}, {3, true, "Level_5", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        // Refilled before each choice: the new game in slot 1 takes it from 6 to 0, while the
        // saved one in slot 3 leaves it at 6.
        settings->_Ammunition = 6;
        SavegameSlots::Choose(*settings, c.slot);
        EXPECT_EQ(settings->_SavegameSlot, c.slot);
        EXPECT_EQ(settings->loadNextStage, c.continued);
        EXPECT_EQ(SavegameSlots::SceneToLoad(settings), c.scene);
        EXPECT_EQ(settings->_Ammunition, c.ammunition);
    }
    EXPECT_EQ(SavegameSlots::SceneToLoad(nullptr), "Level_1");
}

TEST_F(Slots, AHeaderThatCannotBeReadStartsLevelOne) {
    SaveHeader(2, "Level_6");
    // A record of another type replaces the header under the same key. The slot still counts as
    // used, so the choice continues a game, but no scene can be read from it and Level_1 is the
    // fallback.
    hw::SaveStore::Current().Save(SaveKeys::Header(2), hw::SaveTypeSettings{});
    SavegameSlots::Choose(*settings, 2);
    EXPECT_TRUE(settings->loadNextStage);
    EXPECT_EQ(SavegameSlots::SceneToLoad(settings), "Level_1");
}

}  // namespace
}  // namespace ward
