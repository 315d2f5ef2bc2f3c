/*
 * Declares the player component that turns equipment requests into actions on a handler. Private
 * Try_ methods answer requests with a bool, while public fields expose tunables such as fields of
 * view and reload permissions. Private state holds the zoom target and a registered flag paired
 * with the player it refers to. Several collaborating types are only forward declared, so code
 * that needs their definitions has to live outside this header.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/core/ItemSelection.h"
#include "game/core/PlayerComponent.h"
#include "game/equipment/EquippableCategories.h"

namespace eng {
template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class Camera;
}  // namespace eng

namespace Tavrin {

class EquipmentHandler;
class FirstPersonCamera;
class MouseLook;
class SaveableItem;
class SoundPlayer;

// Answers the player's equipment requests: sequences unequip, wait and equip on the driven
// handler, routes uses, aiming, reloads, fire modes and arms to the held item, and keeps a sound
// source for sounds that must outlive the held item.
class EquipmentManager : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentManager>& d);

    // Spelled out because declaring the copy constructor below suppresses the implicit default
    // constructor.
    EquipmentManager() = default;
    EquipmentManager(const EquipmentManager& other);
    ~EquipmentManager() override;

    void OnLoad();
    void PlayPersistentAudio(SoundPlayer& sound, float volume, ItemSelection::Method method);
    void PlayPersistentAudio(const std::shared_ptr<eng::AudioClip>& clip, float volume);

    bool AutoReload() const { return m_AutoReload; }
    // Cannot be inline like ViewCamera: m_WorldCamera refers to a FirstPersonCamera, which is
    // incomplete here, so its path to an eng::Camera is unknown.
    eng::Camera* WorldCamera() const;
    eng::Camera* ViewCamera() const { return m_ViewCamera.get(); }
    // The type needs its Tavrin:: prefix because this method has the same name and hides the class
    // within this scope.
    Tavrin::MouseLook* MouseLook() const { return m_Mouselook.get(); }
    EquipmentHandler* Handler() const;
    bool WaitingToWield() const { return m_WaitingToWield; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    eng::Ref<FirstPersonCamera> m_WorldCamera;
    eng::Ref<eng::Camera> m_ViewCamera;
    eng::Ref<Tavrin::MouseLook> m_Mouselook;
    bool m_ReloadWhileRunning = false;
    bool m_AimWhileReloading = false;
    bool m_AutoReload = true;
    bool m_ReloadIfDryFire = true;
    int m_ArmsIndex = 0;
    float m_FOVSetSpeed = 30;
    float m_NormalFOV = 75;
    float m_AimFOV = 45;
    float m_AimPlayerSpeedMultiplier = 0.8f;
    std::vector<eng::Ref<EquipmentHandler>> m_EquipmentHandlers;
    std::vector<EquippableCategories> m_EquipableCategories;
    float m_NextTimeCanWield = 0;
    bool m_WaitingToWield = false;

private:
    bool Try_HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly);
    bool Try_DestroyHeldItem(float delay);
    bool Try_SwapItems(const std::shared_ptr<SaveableItem>& item);
    bool IsSwappable(const std::shared_ptr<SaveableItem>& item);
    bool Try_ChangeFireMode();
    bool Try_ChangeArms();
    // Differs from Try_UseContinuously only in the flag, so rules shared by both kinds of use
    // belong in Try_Use.
    bool Try_UseOnce() { return Try_Use(false); }
    bool Try_UseContinuously() { return Try_Use(true); }
    bool Try_Use(bool continuously);
    bool TryStart_Aim();
    void OnStop_Aim();
    bool TryStart_Reload();
    void OnStop_Reload();
    void OnChanged_IsCloseToAnObject(bool close);
    // Time stamps of uses are only kept while someone listens; the use-end check reads them.
    void OnUsed() {}

    void HoldItem(const std::shared_ptr<SaveableItem>& item, bool instantly);
    void Wield();
    void SuperviseReload();
    void StepFOV();
    void Register(bool add);

    eng::Ref<eng::AudioSource> m_PersistentAudioSource;
    std::map<std::string, float> m_EquipableItemsCategories;
    bool m_FOVRunning = false;
    // Starts at the same 75 as m_NormalFOV, but the two defaults are independent; changing one
    // does not move the other.
    float m_FOVTarget = 75;
    bool m_Registered = false;
    eng::Ref<Tavrin::Player> m_RegisteredPlayer;
};

}  // namespace Tavrin
