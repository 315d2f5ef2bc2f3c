/*
 * Loads the player and interface templates into a small scene, drives them with fed input or
 * direct calls, and reads the result back from the interface's widgets. Load builds the scene from
 * text and finds the player and the UIManager; Run then steps the engine in fixed frames, and On
 * and Object look widgets up by path below the Interface object. Screen size, touch controls, time
 * scale and held input are reached through static calls, so tests set them before or after Load
 * and TearDown puts them back. Many checks follow a call with no Run between, which pins those
 * updates to the call itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/MouseMode.h"
#include "engine/input/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/core/Player.h"
#include "game/items/Inventory.h"
#include "game/items/ItemMessageFeed.h"
#include "game/items/ItemPickup.h"
#include "game/items/SaveableItem.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/HealthEventData.h"
#include "game/player/PlayerInput_PC.h"
#include "game/ui/DamageGUI.h"
#include "game/ui/DynamicCrosshair.h"
#include "game/ui/GameManagerHooks.h"
#include "game/ui/Panel.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/UIManager.h"

namespace {

using Tavrin::Player;
using Tavrin::UIManager;

// Length of one engine step in seconds. Run counts in it, so Run(kFrame) is exactly one step and
// Run(2 * kFrame) is two.
constexpr float kFrame = 1.0f / 60;

// The level's game manager as the interface sees it.
class FakeGameManager : public eng::Component, public Tavrin::GameManagerHooks {
public:
    // The overrides that matter only count, so a test can tell both that a call arrived and that
    // it arrived once. CloseWatchVideo counts as a game over and WatchVideoSuccess as an extra
    // day.
    void CheckInteraction() override { ++interactions; }
    void SkipIntro() override {}
    void CloseWatchVideo() override { ++gameOvers; }
    void WatchVideoSuccess() override { ++extraDays; }
    void StartGame(int) override {}
    void Quit() override {}
    int DoorKeyCount() const override { return doorKeyCount; }
    // Like the real one: it keeps the count and has the interface show it.
    void SetDoorKeyCount(int count) override {
        // The count is stored before the interface is told, and the null check lets the fake work
        // in a scene with no interface registered.
        doorKeyCount = count;
        if (Tavrin::GameInterface* ui = Tavrin::GameInterface::Get()) ui->ShowDoorKeyCount(count);
    }
    int SpecialKeyCount() const override { return specialKeyCount; }
    eng::GameObject* MapObject() const override { return map.get(); }
    eng::GameObject* MapCloseBtn() const override { return nullptr; }
    eng::Canvas* HudCanvas() const override { return hud.get(); }
    eng::Canvas* JoySktickCanvas() const override { return stick.get(); }

    int interactions = 0, gameOvers = 0, extraDays = 0, doorKeyCount = 0, specialKeyCount = 0;
    // Empty until a test points them at objects in its scene; the getters above hand out whatever
    // they refer to at that moment.
    eng::Ref<eng::GameObject> map;
    eng::Ref<eng::Canvas> hud, stick;
};

// The player and the shipped interface on a floor, bound as a room without a game manager binds it.
// `edit` changes the interface's text before the load (bad-data cases).
std::string FixtureText(const std::string& interfaceObject) {
    // The argument is pasted in as the last entries of the objects array, so it may hold several
    // objects parted by commas, as the swap test does with its table and pick-up. The floor is 1
    // thick and centred at -0.5, which puts its top at y = 0.
    return R"({"name": "InterfaceFixture", "objects": [
      {"name": "Floor", "static": true, "position": [0, -0.5, 0],
       "components": [{"type": "eng::BoxCollider", "size": [60, 1, 60]}]},
      {"template": "templates/player.json", "name": "Player"},
      )" + interfaceObject +
           "]}";
}

// Each test gets its own fixture object and with it a fresh engine; only the static input, screen
// and time settings carry over from one test to the next.
class InterfaceSceneTest : public ::testing::Test {
protected:
    // The screen size goes in first, so the interface starts at 1280 by 720. The short Run gives
    // the components their first frames before the player and the UIManager are looked up and the
    // link between them is checked. ASSERT macros return from the function they stand in, so Load
    // has to return void.
    void Load(const std::string& interfaceObject =
                  R"({"template": "templates/interface.json", "name": "Interface"})") {
        eng::Input::Feed().SetScreen(1280, 720);
        ASSERT_TRUE(engine.Scenes().LoadFromText(FixtureText(interfaceObject), "interface-fixture.json"));
        Run(0.1f);
        player = eng::FindFirst<Player>();
        ui = UIManager::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_EQ(ui->Player(), player);
    }
    // Undoes what a test may leave behind: a test that fails while paused would otherwise hand a
    // time scale of 0 to the next one. The swap test also calls this by hand between its two
    // passes, so it must stand being run twice.
    void TearDown() override {
        eng::Screen::SetTouchControls(false);
        eng::Time::SetScale(1);
        eng::Input::Feed().ReleaseAll();
    }
    // Steps until the given time is covered, rounding up to whole frames: 0.02 s takes two. The
    // engine gets the same step whatever the time scale, so frames still run while game time is
    // frozen.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Step(kFrame);
    }
    // The path starts below the Interface object, which must be in the scene. A wrong path records
    // a failure and gives null; an object without a T also gives null, but silently, so tests that
    // go on to use the pointer assert it first. EXPECT is used because a function with a return
    // value can't hold ASSERT.
    template <class T>
    T* On(const std::string& path) {
        eng::GameObject* o = eng::GameObject::Find("Interface")->FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<T>() : nullptr;
    }
    // Like On but with no check of its own: a wrong path simply gives null.
    eng::GameObject* Object(const std::string& path) {
        return eng::GameObject::Find("Interface")->FindPath(path);
    }
    // 1 is a fully black screen, 0 a clear one.
    float FaderAlpha() { return On<eng::Image>("Fader")->color.a; }

    eng::Engine engine;
    // Borrowed from the loaded scene, never deleted here; each Load sets both again, and pointers
    // kept from an earlier Load must not be used after it.
    Player* player = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(InterfaceSceneTest, PauseKeyStopsGameTimeAndResumesIt) {
    Load();
    auto* panel = On<Tavrin::UserInterface::Panel>("PauseMenu/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible());
    ASSERT_TRUE(eng::MouseMode::CursorLocked()) << "the mouse turns the view while playing";

    eng::Input::Feed().PressKey(eng::KeyCode::Escape);
    Run(kFrame);
    EXPECT_FALSE(eng::MouseMode::CursorLocked()) << "the cursor is free to reach the menu";
    EXPECT_EQ(eng::Time::Scale(), 0);
    EXPECT_TRUE(player->Pause.Active());
    EXPECT_TRUE(panel->IsVisible());
    // Taken after the pause has set in. The next half second of frames must leave it exactly
    // equal, not merely close, since a scale of 0 adds nothing to game time.
    const float frozen = eng::Time::Now();
    Run(0.5f);
    EXPECT_EQ(eng::Time::Now(), frozen);

    eng::Input::Feed().PressKey(eng::KeyCode::Escape);
    Run(kFrame);
    EXPECT_EQ(eng::Time::Scale(), 1);
    EXPECT_FALSE(player->Pause.Active());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_TRUE(eng::MouseMode::CursorLocked());
    // A scale of 1 alone would not prove that the clock moves again, so some frames are run and
    // the time compared with the frozen value.
    Run(0.1f);
    EXPECT_GT(eng::Time::Now(), frozen);
}

// The finger on the interact button keeps WantsToInteract set through every input step until it
// lifts; the key still works beside it.
TEST_F(InterfaceSceneTest, InteractButtonHeldSetsWantsToInteractUntilReleased) {
    // Switched on before Load so that the interface starts with touch controls. The next test
    // makes the same touch without this line and expects nothing.
    eng::Screen::SetTouchControls(true);
    Load();
    // The position is read from the laid-out button rather than written down, so moving the button
    // in the template does not break the test.
    const eng::Rect button = On<eng::UiRect>("Touch/Interact")->ScreenRect();
    const eng::Vector2 centre{button.x + button.width / 2, button.y + button.height / 2};

    eng::Input::Feed().BeginTouch(4, centre);
    // Half a second is about thirty input steps; a flag set by the first contact alone would have
    // been cleared by then.
    Run(0.5f);
    EXPECT_TRUE(player->WantsToInteract.Get());
    eng::Input::Feed().EndTouch(4);
    // Two frames leave room for the release to travel from the input feed to the player's flag.
    Run(2 * kFrame);
    EXPECT_FALSE(player->WantsToInteract.Get());

    eng::Input::Feed().HoldButton("Interact");
    Run(2 * kFrame);
    EXPECT_TRUE(player->WantsToInteract.Get());
    eng::Input::Feed().ReleaseButton("Interact");
    Run(2 * kFrame);
    EXPECT_FALSE(player->WantsToInteract.Get());
}

TEST_F(InterfaceSceneTest, TouchControlsCatchNothingWithoutATouchScreen) {
    Load();
    const eng::Rect button = On<eng::UiRect>("Touch/Interact")->ScreenRect();
    // Lands on the spot where the button would be, so only the missing touch mode can explain that
    // the flag stays clear.
    eng::Input::Feed().BeginTouch(4, {button.x + button.width / 2, button.y + button.height / 2});
    Run(0.2f);
    EXPECT_FALSE(player->WantsToInteract.Get());
}

TEST_F(InterfaceSceneTest, FaderGoesBlackOnDeathAndClearsAfterRespawn) {
    Load();
    EXPECT_GT(FaderAlpha(), 0.9f);  // black while the level appears
    // Load has already used 0.1 s with the screen still black; four more seconds cover the whole
    // opening fade.
    Run(4);
    EXPECT_EQ(FaderAlpha(), 0);

    player->Death.Send();
    // The two fades differ in their start: after 0.1 s the death fade must already show, and by
    // 2.5 s in all it must be fully black.
    Run(0.1f);
    EXPECT_GT(FaderAlpha(), 0);  // no pause before going dark
    Run(2.4f);
    EXPECT_EQ(FaderAlpha(), 1);

    player->Respawn.Send();
    // Here the first 0.9 s must change nothing; the fade to clear then has to end within the next
    // 3 s.
    Run(0.9f);
    EXPECT_EQ(FaderAlpha(), 1);  // the pause before it clears
    Run(3);
    EXPECT_EQ(FaderAlpha(), 0);
}

TEST_F(InterfaceSceneTest, HealthBarFollowsHealthAndThePickUpMessageReachesTheFeed) {
    Load();
    auto* fill = On<eng::Image>("Hud/Vitals/HealthBar/Fill");
    ASSERT_NE(fill, nullptr);
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    // Full health fills the bar to 1, so losing 40 of 100 leaves 0.6. No frame is run before the
    // check: the bar has to follow the change event itself.
    player->ChangeHealth.Try(Tavrin::HealthEventData(-40, nullptr));
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.6f);

    Tavrin::ItemMessageFeed::Push("Picked up Pistol", eng::Color(0, 0, 0, 0), 30);
    Run(kFrame);
    eng::GameObject* feed = Object("Hud/Messages");
    ASSERT_NE(feed, nullptr);
    ASSERT_EQ(feed->Children().size(), 2u);  // the template and the new row
    eng::GameObject* row = feed->Children().back().get();
    EXPECT_TRUE(row->ActiveSelf());
    // The feed shows its messages in capitals, whatever the case they were pushed in.
    EXPECT_EQ(row->GetComponentInChildren<eng::Text>()->text, "PICKED UP PISTOL");
    // Long enough even for a row that fades from full alpha: 3 s held, 1 / 0.3 or about 3.33 s of
    // fading at 0.3 a second, and 0.2 s to spare, some 6.53 s in all.
    Run(3 + 1 / 0.3f + 0.2f);
    EXPECT_EQ(feed->Children().size(), 1u);  // faded and removed
}

// The shipped interface with its help page left out and a crosshair picture that does not exist.
TEST_F(InterfaceSceneTest, MissingPieceAndMissingPictureAreNamedAndTheRestWorks) {
    std::string text = *eng::Resources::ReadText("templates/interface.json");
    // Replaces the first occurrence only. The assertion matters because a template that no longer
    // holds the text would otherwise load unedited, and the test would not be exercising the
    // missing piece.
    auto cut = [&](const std::string& what, const std::string& with) {
        const size_t at = text.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        text.replace(at, what.size(), with);
    };
    // The reference is swapped for another member instead of being deleted, which keeps the commas
    // of the JSON valid.
    cut(R"("helpPage": {"ref": "/HelpPage"})", R"("rewardType": "")");
    cut("images/hud/crosshair_dot.png", "images/hud/no_such_crosshair.png");
    // As a scene object rather than a template: its root paths gain the object's name.
    for (size_t at = 0; (at = text.find(R"("ref": "/)", at)) != std::string::npos; at += 10)
        text.replace(at, 9, R"("ref": "/Interface/)");
    // The template file wraps its object in an outer one, while a scene's array wants the bare
    // object. From { "object": {A} } the search for the next brace after the outer one starts the
    // text at {A}, and cutting at the last brace then removes the outer close.
    const size_t open = text.find(R"({ "object":)");
    ASSERT_NE(open, std::string::npos);
    std::string object = text.substr(text.find('{', open + 1));
    object = object.substr(0, object.rfind('}'));  // drop the wrapper's closing brace

    // Must exist before Load, because the messages about the missing pieces are logged while the
    // interface loads and starts.
    eng::LogCapture log;
    Load(object);
    EXPECT_TRUE(log.Contains("no_such_crosshair.png")) << "the missing picture is named";
    EXPECT_TRUE(log.Contains("no helpPage")) << "the missing piece is named";

    ui->ShowHelp();  // nothing to show; the game still stops, and goes on again
    EXPECT_EQ(eng::Time::Scale(), 0);
    ui->HideHelp();
    EXPECT_EQ(eng::Time::Scale(), 1);
    // The rest of the interface still listens to the player: 100 - 25 leaves a fill of 0.75.
    player->ChangeHealth.Try(Tavrin::HealthEventData(-25, nullptr));
    EXPECT_FLOAT_EQ(On<eng::Image>("Hud/Vitals/HealthBar/Fill")->fillAmount, 0.75f);
    EXPECT_EQ(On<eng::Image>("Hud/Crosshairs/Crosshair")->sprite, nullptr);
}

TEST_F(InterfaceSceneTest, KeyIconsBeyondTheAuthoredOnesAreIgnored) {
    Load();
    // The index counts from 0 while the object names count from 1, so index 1 is Key2.
    ui->SetKey(1);
    EXPECT_TRUE(Object("Hud/Counters/Key2")->ActiveSelf());
    // It grows to three times its size, shrinks back, and flies in from the tween point to its place.
    eng::GameObject* key = Object("Hud/Counters/Key2");
    auto* rect = key->GetComponent<eng::UiRect>();
    // Where the template places the icon; the flight has to end here to within half a unit.
    const eng::Vector2 home{-84, -84};
    EXPECT_NE(rect->anchoredPosition, home) << "waits at the fly-in point";
    // The growth peaks near 0.95 s; by 2.6 s in all the icon must be back at its own size and in
    // its place.
    Run(0.95f);
    EXPECT_NEAR(key->transform().LocalScale().x, 3, 0.05f);
    Run(1.65f);
    EXPECT_NEAR(key->transform().LocalScale().x, 1, 0.05f);
    EXPECT_NEAR(rect->anchoredPosition.x, home.x, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, home.y, 0.5f);
    // The valid indices are 0 to 2, and these two lie just outside on either side. An index
    // clamped into range would light Key3 or Key1, which is why those two are checked afterwards.
    ui->SetKey(3);  // three icons: a fourth key has none
    ui->SetKey(-1);
    Run(3);
    EXPECT_FALSE(Object("Hud/Counters/Key1")->ActiveSelf());
    EXPECT_FALSE(Object("Hud/Counters/Key3")->ActiveSelf());
}

// Hits darken the screen by their size (at least the minimum) and turn the arrow toward their source.
TEST_F(InterfaceSceneTest, DamageShowsBloodByItsSizeAndPointsTowardTheHit) {
    Load();
    auto* blood = On<eng::Image>("Hud/Damage/Blood");
    auto* arrow = On<eng::Image>("Hud/Damage/Indicator");
    auto* arrowRect = On<eng::UiRect>("Hud/Damage/Indicator");
    ASSERT_TRUE(blood && arrow && arrowRect);
    const eng::Vector3 look = player->Camera()->transform().Forward();
    // Height is taken out of the view direction so that looking up or down does not tilt the
    // sideways axis. Crossing with up gives the left: looking along +z, (0, 0, 1) x (0, 1, 0) is
    // (-1, 0, 0).
    const eng::Vector3 flatLook = glm::normalize(eng::Vector3(look.x, 0, look.z));
    const eng::Vector3 left = glm::cross(flatLook, eng::Vector3(0, 1, 0));
    const eng::Vector3 at = player->transform().Position();

    // One hit and what it must show. The expected arrow angle is not a number when no arrow may
    // appear, so that every real angle, 0 included, stays usable.
    struct Case {
        const char* what;
        float delta;
        eng::Vector3 hitPoint;
        float blood;         // alpha the overlay settles at
        float arrowDegrees;  // nan: no arrow
    };
    const float none = std::nanf("");
    // The overlay's alpha is the damage over 100 with a floor of 0.4: a hit of 35 would give 0.35
    // and is raised to 0.4, while 60 gives 0.6 and 90 gives 0.9. A heal shows nothing even with a
    // point set, and a zero hit point means no direction, so no arrow.
    const Case cases[] = {
        {"heal", 20, at + left * 5.0f, 0, none},
        {"light hit from the left", -35, at + left * 5.0f, 0.4f, 90},
        {"hit from the right", -60, at - left * 5.0f, 0.6f, -90},
        {"hard hit, no point", -90, eng::Vector3(0), 0.9f, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one player, and without the refill their damage would add up: 35 and 60
        // already leave only 5 for the hit of 90.
        player->Health.Set(100);
        On<Tavrin::UserInterface::DamageGUI>("Hud/Damage")->StopAllRoutines();  // the last case's fades
        // Cleared after the routines are stopped, since a fade still running would write its own
        // alpha over the zero.
        blood->color.a = 0;
        arrow->color.a = 0;
        Tavrin::HealthEventData hit(c.delta, nullptr);
        hit.HitPoint = c.hitPoint;
        player->ChangeHealth.Try(hit);
        Run(0.3f);  // faded in, still held
        EXPECT_NEAR(blood->color.a, c.blood, 0.001f);
        // Needs isnan, because a nan never compares equal, not even to itself.
        if (std::isnan(c.arrowDegrees)) {
            EXPECT_EQ(arrow->color.a, 0);
            continue;
        }
        EXPECT_NEAR(arrow->color.a, 1, 0.001f);
        // The angle is brought from 0..360 into -180..180, so a right-hand turn read as 270
        // becomes the expected -90.
        float turned = arrowRect->transform().LocalEulerAngles().z;
        if (turned > 180) turned -= 360;
        EXPECT_NEAR(turned, c.arrowDegrees, 1);
        // The arrow sits on the side of the hit.
        EXPECT_NEAR(arrowRect->anchoredPosition.x, c.arrowDegrees > 0 ? -150 : 150, 1);
    }
}

TEST_F(InterfaceSceneTest, HealCountShowsOccupiedBackpackSlots) {
    Load();
    auto* count = On<eng::Text>("Hud/Vitals/Heals/Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->text, "x 0");
    ASSERT_NE(player->Inventory(), nullptr);
    // Two different items take two slots, so the label counts both; it has to change with the
    // inventory, as no frame is run before it is read.
    ASSERT_GT(player->Inventory()->AddItem("Medkit", 1, Tavrin::ItemContainerFlags::Storage), 0);
    ASSERT_GT(player->Inventory()->AddItem("Bandage", 1, Tavrin::ItemContainerFlags::Storage), 0);
    EXPECT_EQ(count->text, "x 2");
}

// The game manager and the props see only GameInterface: each of its operations must land on the
// shipped interface's own piece, through the instance the interface registered.
TEST_F(InterfaceSceneTest, TheGameInterfaceOperationsDriveTheInterfacePieces) {
    Load();
    Tavrin::GameInterface* game = Tavrin::GameInterface::Get();
    // GameInterface is a base of UIManager, and a base may sit at another address inside the
    // object, so the cast makes the comparison one between like pointers.
    ASSERT_EQ(game, static_cast<Tavrin::GameInterface*>(ui));
    EXPECT_EQ(Tavrin::GameInterface::instance.get(), game) << "the interface registers itself";

    game->ShowDay("Day 3");
    EXPECT_TRUE(Object("DayPanel")->ActiveSelf());
    EXPECT_EQ(On<eng::Text>("DayPanel/Text")->text, "Day 3");
    game->HideDay();
    EXPECT_FALSE(Object("DayPanel")->ActiveSelf()) << "a banner without a state machine just hides";

    game->ShowDoorKeyCount(4);
    EXPECT_EQ(On<eng::Text>("Hud/Counters/DoorKeys/Count")->text, "4");
    struct Digit {
        int slot;
        const char* text;
    };
    // Each slot gets its own digit, 7, 8 and 9, so a number sent to the wrong slot shows up as a
    // wrong text.
    for (const Digit& d : {Digit{1, "Hud/Counters/Digits/First"}, Digit{2, "Hud/Counters/Digits/Second"},
                           Digit{3, "Hud/Counters/Digits/Third"}}) {
        game->ShowNumber(d.slot, 6 + d.slot);
        EXPECT_EQ(On<eng::Text>(d.text)->text, std::to_string(6 + d.slot)) << d.text;
    }
    // Kept so that the calls with slots 4 and 0 can be shown to leave it alone; a slot number
    // clamped to the last one would overwrite it with 1.
    const std::string third = On<eng::Text>("Hud/Counters/Digits/Third")->text;
    game->ShowNumber(4, 1);
    game->ShowNumber(0, 1);
    EXPECT_EQ(On<eng::Text>("Hud/Counters/Digits/Third")->text, third) << "no fourth slot";

    game->SetKey(1);
    EXPECT_TRUE(Object("Hud/Counters/Key2")->ActiveSelf());
    game->HideKey(1);
    EXPECT_FALSE(Object("Hud/Counters/Key2")->ActiveSelf());
    game->HideKey(7);  // beyond the icons: nothing

    // Pairs a setter with the object it must switch. Calling through a pointer to a GameInterface
    // member takes the same route as the game manager and the props.
    struct Panel {
        void (Tavrin::GameInterface::*set)(bool);
        const char* path;
    };
    for (const Panel& p : {Panel{&Tavrin::GameInterface::SetAddDayPanelActive, "AddDayPanel"},
                           Panel{&Tavrin::GameInterface::SetGameOverPanelActive, "GameOverPanel"},
                           Panel{&Tavrin::GameInterface::SetGameWinPanelActive, "GameWinPanel"},
                           Panel{&Tavrin::GameInterface::SetSkipIntroButtonActive, "SkipIntro"}}) {
        (game->*p.set)(true);
        EXPECT_TRUE(Object(p.path)->ActiveSelf()) << p.path;
        (game->*p.set)(false);
        EXPECT_FALSE(Object(p.path)->ActiveSelf()) << p.path;
    }

    // Nothing above has run a frame since Load, so the opening fade still has to finish before the
    // fades below can start from a clear screen.
    Run(3);
    ASSERT_EQ(FaderAlpha(), 0);
    game->FadeOutScreen();
    Run(0.1f);
    EXPECT_GT(FaderAlpha(), 0) << "no pause before going dark";
    Run(2.4f);
    EXPECT_EQ(FaderAlpha(), 1);
    game->FadeInScreen();
    Run(0.9f);
    EXPECT_EQ(FaderAlpha(), 1) << "black through the pause";
    Run(3);
    EXPECT_EQ(FaderAlpha(), 0);
}

TEST_F(InterfaceSceneTest, ManagerOperationsReachTheGameManagerAndTheScreen) {
    Load();
    // Added once the interface is already running, and no frame is run before the first calls, so
    // these must reach a manager that appeared later.
    auto& manager = eng::CreateObject("GameManager").AddComponent<FakeGameManager>();
    eng::GameObject& map = eng::CreateObject("Map");
    manager.map.Reset(&map);
    map.SetActive(false);
    manager.hud.Reset(On<eng::Canvas>("Hud"));
    manager.stick.Reset(On<eng::Canvas>("Touch"));

    ui->SetInteractionText("Door Key");
    EXPECT_EQ(On<eng::Text>("Hud/LevelPrompt")->text, "Door Key");
    // Up, up and down leaves 1. The manager holds the count and passes it back through
    // ShowDoorKeyCount, so checking both the field and the label covers the whole round trip.
    ui->UpdateDoorKeyCount(1);
    ui->UpdateDoorKeyCount(1);
    ui->UpdateDoorKeyCount(-1);
    EXPECT_EQ(manager.doorKeyCount, 1);
    EXPECT_EQ(On<eng::Text>("Hud/Counters/DoorKeys/Count")->text, "1");
    ui->Ineteract();
    EXPECT_EQ(manager.interactions, 1);

    // The map hides the HUD and the stick while open; a second press restores them.
    ui->ShowMap();
    EXPECT_TRUE(map.ActiveSelf());
    EXPECT_FALSE(manager.hud->Enabled());
    EXPECT_FALSE(manager.stick->Enabled());
    // The same call closes the map again; both canvases have to come back, or the player would be
    // left without a HUD.
    ui->ShowMap();
    EXPECT_FALSE(map.ActiveSelf());
    EXPECT_TRUE(manager.hud->Enabled());
    EXPECT_TRUE(manager.stick->Enabled());

    // A completed video grants the day only while it was asked for, and only once.
    ui->CallBackVideo();
    EXPECT_EQ(manager.extraDays, 0);
    // Marks the reward as asked for. The first callback after it grants the day and clears the
    // mark, so the second one finds nothing to grant and the count stays at 1.
    ui->WatchVideoSuccess();
    EXPECT_EQ(ui->rewardType, "Continue");
    ui->CallBackVideo();
    ui->CallBackVideo();
    EXPECT_EQ(manager.extraDays, 1);
    EXPECT_EQ(ui->rewardType, "");
    ui->CloseWatchVideoPanel();
    EXPECT_EQ(manager.gameOvers, 1);

    // The second special key reveals the second icon.
    manager.specialKeyCount = 2;
    // The manager's count is a number of keys, the icon an index: 2 keys give index 1, which is
    // Key2, and Key1 is not lit along with it.
    ui->UpdateSpecialKeyCount();
    EXPECT_TRUE(Object("Hud/Counters/Key2")->ActiveSelf());
    EXPECT_FALSE(Object("Hud/Counters/Key1")->ActiveSelf());
}

TEST_F(InterfaceSceneTest, FireTapLastsUntilItsReleaseAndHealWaitsWhileZoomed) {
    Load();
    auto* input = eng::FindFirst<Tavrin::PlayerInput_PC>();
    ASSERT_NE(input, nullptr);
    // The tap sets the flag at once, before any frame, and it must be gone two frames later.
    ui->StartFire();
    EXPECT_TRUE(input->canShoot);
    Run(kFrame);
    Run(kFrame);
    EXPECT_FALSE(input->canShoot);

    // Frozen time holds the tap until time runs again.
    eng::Time::SetScale(0);
    ui->StartFire();
    // These frames run with game time standing still, so the flag may not be cleared by counting
    // frames alone.
    Run(0.2f);
    EXPECT_TRUE(input->canShoot);
    eng::Time::SetScale(1);
    Run(3 * kFrame);
    EXPECT_FALSE(input->canShoot);

    // With this flag set the heal request must be turned down, so the Healing activity never
    // starts.
    input->CanZoom = true;
    ui->CheckHeal();
    EXPECT_FALSE(player->Healing.Active());
}

// The held item picks the design; the four arms spread with the player's state.
TEST_F(InterfaceSceneTest, CrosshairFollowsTheHeldItemAndSpreadsWithMotion) {
    Load();
    auto* dot = On<eng::Image>("Hud/Crosshairs/Crosshair");
    auto* up = On<eng::Image>("Hud/Crosshairs/Dynamic/Up");
    auto* arms = On<Tavrin::UserInterface::DynamicCrosshair>("Hud/Crosshairs/Dynamic");
    ASSERT_TRUE(dot && up && arms);
    Run(2 * kFrame);
    EXPECT_TRUE(dot->Enabled()) << "the default design while nothing is held";
    EXPECT_FALSE(up->Enabled()) << "the four arms belong to the guns' design";

    Tavrin::Inventory* inventory = player->Inventory();
    ASSERT_EQ(inventory->AddItem("Pistol", 1, Tavrin::ItemContainerFlags::Hotbar), 1);
    auto holster = inventory->GetContainerWithFlags(Tavrin::ItemContainerFlags::Hotbar);
    // Every link is checked before use: the container, its first slot and the item in that slot.
    ASSERT_TRUE(holster && holster->Item(0) && holster->Item(0)->Item());
    // The design has to switch as the value is set; no frame is run before the two checks.
    player->EquippedItem.Set(holster->Item(0)->Item());
    EXPECT_FALSE(dot->Enabled());
    EXPECT_TRUE(up->Enabled());

    eng::Input::Feed().SetAxis("Vertical", 1);
    // Half a second gives the walk time to begin and the arms time to settle at their spread.
    Run(0.5f);
    ASSERT_TRUE(player->Walk.Active());
    // Walking gives 1.2 * 42 = 50.4, and aiming halves it to 25.2 further down.
    EXPECT_NEAR(arms->Distance(), 1.2f * 42, 0.01f);
    player->Aim.ForceStart();
    Run(0.5f);
    EXPECT_NEAR(arms->Distance(), 1.2f * 42 * 0.5f, 0.01f);
    EXPECT_FALSE(up->Enabled()) << "a gun's design hides while aiming";
    // Hiding follows the start and stop of aiming directly, so the arms must be visible again
    // without a frame in between.
    player->Aim.ForceStop();
    EXPECT_TRUE(up->Enabled());
    eng::Input::Feed().ClearAxis("Vertical");

    player->EquippedItem.Set(nullptr);
    EXPECT_TRUE(dot->Enabled());
    EXPECT_FALSE(up->Enabled());
}

// On every phone shape the touch controls stay on the screen and apart; the look pad lies under them
// by design and is left out.
TEST_F(InterfaceSceneTest, TouchLayoutFitsEveryScreenShapeWithoutOverlaps) {
    eng::Screen::SetTouchControls(true);
    Load();
    eng::GameObject* touch = Object("Touch");
    ASSERT_NE(touch, nullptr);
    // One long 20:9 shape and two 16:9 sizes, so both the shape and the scale of the layout vary.
    for (const auto& [w, h] : {std::pair{2400, 1080}, {1280, 720}, {1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Input::Feed().SetScreen(w, h);
        // The new size reaches the rectangles only through a layout pass, so a frame is run before
        // they are read.
        Run(kFrame);
        std::vector<std::pair<std::string, eng::Rect>> controls;
        for (const auto& child : touch->Children())
            if (child->Name() != "LookPad")
                controls.emplace_back(child->Name(), child->GetComponent<eng::UiRect>()->ScreenRect());
        // Guards the loops below, which would pass without checking anything if the list came back
        // empty.
        ASSERT_GE(controls.size(), 10u);
        for (size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, r] = controls[i];
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(w)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(h)) << name;
            // Starting after i compares each pair once: ten controls make 45 pairs.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const auto& [other, o] = controls[j];
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Shared edges count as apart: spans of 0 to 100 and 100 to 150 do not overlap.
                const bool apart = r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y ||
                                   o.y + o.height <= r.y;
                EXPECT_TRUE(apart) << name << " overlaps " << other;
            }
        }
    }
}

// A full holster, a pistol in hand and another pistol on a table before the eyes: the ring fills
// while the interact button is held, the hold of the swap time swaps, a tap does not.
TEST_F(InterfaceSceneTest, InteractButtonHeldForTheSwapTimeSwapsAndATapDoesNot) {
    // Both lengths run as full passes with a scene of their own, so the swap of the first cannot
    // affect the tap.
    for (const float hold : {1.3f, 0.1f}) {
        SCOPED_TRACE(hold);
        eng::Screen::SetTouchControls(true);
        // The table's top is at 0.6 + 0.6 = 1.2, with the pistol just above it at 1.32. The
        // pick-up starts inactive so that it cannot be noticed before the holster is full.
        Load(R"({"template": "templates/interface.json", "name": "Interface"},
          {"name": "Table", "static": true, "position": [0, 0.6, 1.0],
           "components": [{"type": "eng::BoxCollider", "size": [1, 1.2, 0.5]}]},
          {"template": "templates/pickup_pistol.json", "name": "Pistol Pickup", "active": false,
           "position": [0, 1.32, 1.0]})");
        Tavrin::Inventory* inventory = player->Inventory();
        // These six fill every holster slot, as the check below confirms; with a slot free there
        // would be no need to swap.
        for (const char* item : {"Pistol", "Shotgun", "Rifle", "Axe", "Grenade", "Flashlight"})
            ASSERT_EQ(inventory->AddItem(item, 1, Tavrin::ItemContainerFlags::Hotbar), 1) << item;
        auto holster = inventory->GetContainerWithFlags(Tavrin::ItemContainerFlags::Hotbar);
        ASSERT_TRUE(holster->ContainerIsFull());
        int swaps = 0;
        player->ItemIsSwappable.SetTryer([](const std::shared_ptr<Tavrin::SaveableItem>&) { return true; });
        // Stands in for the real swap: it accepts each request and counts it. The counter is a
        // local of this pass, so the tryer must not be called after the pass ends.
        player->SwapItems.SetTryer(
            [&swaps](const std::shared_ptr<Tavrin::SaveableItem>&) { return ++swaps > 0; });
        player->EquippedItem.Set(holster->Item(0)->Item());
        // The argument true makes the search include inactive objects, which the pick-up still is
        // here.
        eng::GameObject* pickup = eng::FindFirst<Tavrin::ItemPickup>(true)
                                      ? &eng::FindFirst<Tavrin::ItemPickup>(true)->gameObject()
                                      : nullptr;
        ASSERT_NE(pickup, nullptr);
        pickup->SetActive(true);  // comes into view with the hands full
        Run(0.5f);
        ASSERT_TRUE(Object("Hud/Interaction/Swap")->ActiveSelf()) << "the swap prompt shows for the pistol";

        const eng::Rect button = On<eng::UiRect>("Touch/Interact")->ScreenRect();
        eng::Input::Feed().BeginTouch(5, {button.x + button.width / 2, button.y + button.height / 2});
        // The long hold is split to look at the ring halfway: 0.5 s, then the remaining 0.8 s,
        // with the finger down for 1.3 s in all. The tap runs its 0.1 s in one go.
        Run(hold < 1 ? hold : 0.5f);
        if (hold >= 1) {
            EXPECT_GT(On<eng::Image>("Hud/Interaction/Swap/Ring")->fillAmount, 0.3f) << "the ring fills";
            Run(hold - 0.5f);
        }
        eng::Input::Feed().EndTouch(5);
        // Waits well past the swap time after the finger has lifted, so a swap that goes on
        // counting without the finger would be caught.
        Run(1.5f);
        EXPECT_EQ(swaps, hold >= 1 ? 1 : 0);
        EXPECT_EQ(pickup->ActiveSelf(), hold < 1);
        // Resets touch mode, time scale and input before the next pass loads its scene; the
        // framework calls it only once, after the whole test.
        TearDown();
    }
}

// A pick-up's message colour carries alpha 0.678: the text is opaque, its row starts at 0.678, holds
// for 3 s and fades at 0.3 a second, gone after about 2.3 s more.
TEST_F(InterfaceSceneTest, MessageRowsHoldThenFadeAtTheirSpeed) {
    Load();
    Tavrin::ItemMessageFeed::Push("Picked up <color=#F99921>Pistol</color>", eng::Color(1, 1, 1, 0.678f), 30);
    eng::GameObject* feed = Object("Hud/Messages");
    eng::GameObject* row = feed->Children().back().get();
    auto* group = row->GetComponent<eng::CanvasGroup>();
    auto* text = row->GetComponentInChildren<eng::Text>();
    ASSERT_TRUE(group && text);
    // The capitals are applied to the whole string, colour tags included.
    EXPECT_EQ(text->text, "PICKED UP <COLOR=#F99921>PISTOL</COLOR>");
    EXPECT_EQ(text->color.a, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.678f);
    // Just short of the 3 s hold, so the alpha must still be the starting one.
    Run(2.9f);
    EXPECT_FLOAT_EQ(group->alpha, 0.678f) << "held";
    Run(1.1f);
    // At 4 s the row has faded for 1 s, from 0.678 to 0.378. The tolerance of 0.03 is a tenth of a
    // second of fading, about six frames.
    EXPECT_NEAR(group->alpha, 0.678f - 0.3f * 1.0f, 0.03f) << "fading";
    Run(1.0f);
    // After 2 s of fading 0.078 is left, so the row must still exist; it reaches 0 at about 5.26
    // s, before the next check.
    EXPECT_EQ(feed->Children().size(), 2u) << "still there at 5 s";
    Run(0.5f);
    EXPECT_EQ(feed->Children().size(), 1u) << "gone by 5.5 s";
}

}  // namespace
