/*
 * Casts a ray along the view, looks the struck object's name up in a fixed table and lets the
 * row's rule choose the item name, target and prompt. Detect passes the result to Arm, which tells
 * the game manager, and to Show, which tells the interface manager. Both also keep the last value
 * in this component, so it can be read without managers. A miss leaves everything as it was, while
 * a hit on an unlisted object clears the item name and the prompt.
 */
#include "game/world/RaycastDetect.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"

using Tavrin::InteractionHooks;

namespace {

// How a recognised prop picks its prompt and target.
enum class Rule {
    Plain,            // the prompt, the struck object as target
    NeedsSpecialKey,  // prompt depends on the special-key count; no key arms nothing
    ParentTarget,     // the struck object's parent is the target
    Flag,             // prompt depends on an escape-puzzle flag
};
enum class Flag { None, MainDoorKey, Axe, DoorLockCode, GeneratorKey };

// The struck name and the armed name may differ: striking "DrawerRandom" arms "Drawer", and
// "MainDoorRight" and "MainDoorLeft" both arm "MainDoorEscape". A conditional rule needs
// promptWithout filled in, or the player sees an empty prompt while the condition is unmet.
struct Row {
    std::string_view name;
    std::string_view prompt;  // with the key or flag, for the conditional rules
    std::string_view itemName;
    Rule rule = Rule::Plain;
    Flag flag = Flag::None;
    std::string_view promptWithout = {};  // without the key or flag
};

// The contract with the level's prop names.
constexpr Row kRows[] = {
    {"Drawer1", "Drawer1", "Drawer1"},
    {"Drawer2", "Drawer2", "Drawer2"},
    {"Drawer3", "Drawer3", "Drawer3"},
    {"Door_Slider", "Use Access Card To Open Door", "Door_Slider"},
    {"DoorNormal", "Use Key To Open", "DoorNormal"},
    {"AccessCard", "Access Card", "AccessCard"},
    {"Chest_Main", "Open Chest", "Chest_Main", Rule::NeedsSpecialKey, Flag::None, "Collect Diamond Box Key"},
    {"Chest_Gold", "Open Chest", "Chest_Gold"},
    {"chestBoxNumber", "Collect Number", "chestBoxNumber", Rule::ParentTarget},
    {"MainDoor", "Collect 3 Digits To Open", "MainDoor"},
    {"SpecialKey", "Diamond Box Key", "SpecialKey"},
    {"DoorKey", "Door Key", "DoorKey"},
    {"DrawerRandom", "Open Drawer", "Drawer"},
    {"axe", "Collect Axe", "axe"},
    {"electricity", "Generator Is On", "electricity"},
    {"lock", "Use Lock", "lock", Rule::Flag, Flag::MainDoorKey, "Locked"},
    {"plank", "Use Axe", "plank", Rule::Flag, Flag::Axe, "Plank"},
    {"doorLock", "Code Accepted", "doorLock", Rule::Flag, Flag::DoorLockCode, "Door Locked With Code"},
    {"DoorLockCode", "Door Lock Code", "DoorLockCode"},
    {"generatorSwitch", "Generator Switch", "generatorSwitch"},
    {"MainDoorKey", "Door Key", "MainDoorKey"},
    {"GeneratorDoorKey", "Generator Door Key", "GeneratorDoorKey"},
    {"GeneratorDoor", "Open Door", "GeneratorDoor", Rule::Flag, Flag::GeneratorKey, "Locked"},
    {"MainDoorRight", "Escape Door", "MainDoorEscape"},
    {"MainDoorLeft", "Escape Door", "MainDoorEscape"},
};

// The whole name must match, case included, so "MainDoor" does not catch "MainDoorKey". The
// pointer leads into the constant table and stays valid for the whole run.
const Row* FindRow(std::string_view name) {
    for (const Row& row : kRows)
        if (row.name == name) return &row;
    return nullptr;
}

// An absent controller has collected nothing.
bool FlagSet(Flag flag, const InteractionHooks::EscapePuzzle* puzzle) {
    if (!puzzle) return false;
    switch (flag) {
        case Flag::MainDoorKey:
            return puzzle->MainDoorKeyCollected();
        case Flag::Axe:
            return puzzle->AxeCollected();
        case Flag::DoorLockCode:
            return puzzle->DoorLockCodeCollected();
        case Flag::GeneratorKey:
            return puzzle->GeneratorKeyCollected();
        case Flag::None:
            break;
    }
    return false;
}

}  // namespace

void RaycastDetect::Describe(eng::TypeBuilder<RaycastDetect>& d) {
    // Read-only views for the console; a scene cannot set them.
    d.Property<std::string>(
        "LastPrompt", [](const RaycastDetect& r) { return r.m_LastPrompt; },
        [](RaycastDetect&, std::string) {});
    d.Property<std::string>(
        "LastArmedItemName", [](const RaycastDetect& r) { return r.m_LastArmedItemName; },
        [](RaycastDetect&, std::string) {});
}

// Only reports what is absent. Later uses call the accessors again, so nothing depends on the
// result found here.
void RaycastDetect::OnStart() {
    if (!gameManager())
        eng::Log::Warning("RaycastDetect on {}: no game manager in the scene, props will not be armed",
                          gameObject().Path());
    if (!uiManager())
        eng::Log::Warning(
            "RaycastDetect on {}: no interface manager in the scene, prompts go to the log only",
            gameObject().Path());
}

void RaycastDetect::OnFixedUpdate() {
    Detect();
}

// Passes the member handle to Find for the lookup. The result may be null, so callers test it on
// each use.
InteractionHooks::Arming* RaycastDetect::gameManager() {
    return InteractionHooks::Find(m_GameManager);
}

InteractionHooks::Prompt* RaycastDetect::uiManager() {
    return InteractionHooks::Find(m_UiManager);
}

InteractionHooks::EscapePuzzle* RaycastDetect::escapePuzzle() {
    return InteractionHooks::Find(m_EscapePuzzle);
}

void RaycastDetect::Detect() {
    const eng::Transform& view = transform();
    eng::RayHit hit;
    // Nothing in reach keeps what is shown and armed.
    if (!eng::Physics::Raycast(view.Position(), view.Forward(), &hit, kRayLength, kLayerMask)) return;
    eng::GameObject& struck = hit.collider->gameObject();
    const Row* row = FindRow(struck.Name());
    if (!row) {
        // An unlisted object, such as a plain wall, disarms the previous prop, so that the
        // interact button does not act on something no longer in view.
        Arm("", nullptr, false);
        Show("");
        return;
    }
    switch (row->rule) {
        case Rule::Plain:
            Arm(std::string(row->itemName), &struck, true);
            Show(std::string(row->prompt));
            break;
        case Rule::NeedsSpecialKey: {
            // Without a key nothing is armed: an earlier prop must not answer the press at this chest.
            InteractionHooks::Arming* manager = gameManager();
            // A missing manager counts as zero keys, so the chest then shows "Collect Diamond Box
            // Key" and stays unarmed.
            const bool hasKey = manager && manager->SpecialKeyCount() > 0;
            if (hasKey)
                Arm(std::string(row->itemName), &struck, true);
            else
                Arm("", nullptr, false);
            Show(std::string(hasKey ? row->prompt : row->promptWithout));
            break;
        }
        case Rule::ParentTarget: {
            eng::GameObject* target = struck.Parent();
            if (!target) {
                // Remembers the last orphan reported, because this runs on each physics step and
                // would otherwise flood the log. Only one is remembered, so looking from one
                // orphan to another and back warns again.
                if (m_WarnedOrphan.get() != &struck)
                    eng::Log::Warning("RaycastDetect: {} has no parent chest, it is its own target",
                                      struck.Path());
                m_WarnedOrphan.Reset(&struck);
                target = &struck;
            }
            Arm(std::string(row->itemName), target, true);
            Show(std::string(row->prompt));
            break;
        }
        case Rule::Flag:
            // The item is armed whether or not the flag is set; only the prompt depends on it.
            // Striking "lock" without the main door key still arms "lock" but shows "Locked".
            Arm(std::string(row->itemName), &struck, true);
            Show(std::string(FlagSet(row->flag, escapePuzzle()) ? row->prompt : row->promptWithout));
            break;
    }
}

// Records the name before looking for the manager, so LastArmedItemName is right even without one.
// With setTarget false the manager keeps its previous target, and the empty item name alone marks
// that nothing is armed.
void RaycastDetect::Arm(const std::string& itemName, eng::GameObject* target, bool setTarget) {
    m_LastArmedItemName = itemName;
    InteractionHooks::Arming* manager = gameManager();
    if (!manager) return;
    if (setTarget) manager->SetCurrentItem(target);
    manager->SetInteractionItemName(itemName);
}

// Logs a prompt only when it changes, since a steady view repeats the same text on each physics
// step.
void RaycastDetect::Show(const std::string& prompt) {
    if (prompt != m_LastPrompt) {
        if (prompt.empty())
            eng::Log::Info("Interaction prompt cleared");
        else
            eng::Log::Info("Interaction prompt: \"{}\"", prompt);
        m_LastPrompt = prompt;
    }
    // Sent even when unchanged, so an interface manager that turns up later still receives the
    // current prompt.
    if (InteractionHooks::Prompt* ui = uiManager()) ui->SetInteractionText(prompt);
}

ENG_REGISTER_TYPE(RaycastDetect, "RaycastDetect");
