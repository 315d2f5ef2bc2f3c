#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/core/Activity.h"
#include "game/core/ItemSelection.h"
#include "game/core/Message.h"
#include "game/core/PlayerComponent.h"
#include "game/core/QueuedSound.h"
#include "game/player/QueuedCameraForce.h"

namespace eng {
template <class T>
class TypeBuilder;
class Animator;
class AudioSource;
class Camera;
class GameObject;
class Transform;
}  // namespace eng

namespace Tavrin {

class EquipmentItem;
class EquipmentManager;
class EquipmentPhysicsHandler;
class Inventory;
class SaveableItem;
class SoundPlayer;
struct DelayedSound;
struct DelayedCameraForce;

// The first-person rig and the parts an item dresses or reads.
struct BaseSettings {
    eng::Ref<eng::Animator> AnimController;
    eng::Ref<eng::GameObject> AccesoryParent;
    eng::Ref<eng::GameObject> Item;  // the held-item model object
    eng::Ref<eng::GameObject> RightArm;
    eng::Ref<eng::GameObject> LeftArm;
    static void Describe(eng::TypeBuilder<BaseSettings>& d);
};

// Attachment points of the rig that items read.
struct EquipmentSettings {
    eng::Vector3 OriginalLightPosition{0};
    eng::Ref<eng::GameObject> Armature;
    eng::Ref<eng::GameObject> Muzzle;
    eng::Ref<eng::GameObject> CasingEjection;
    eng::Ref<eng::GameObject> MagazineEjection;
    std::vector<eng::Ref<eng::GameObject>> BulletBones;
    eng::Ref<eng::GameObject> LightEffect;
    static void Describe(eng::TypeBuilder<EquipmentSettings>& d);
};

// On the first-person rig: makes the live object of the held inventory item from the first-person
// catalogue, plays its delayed sounds and camera forces, and tells of selection and use.
class EquipmentHandler : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentHandler>& d);

    EquipmentHandler() = default;
    EquipmentHandler(const EquipmentHandler& other);
    ~EquipmentHandler() override;

    virtual void WieldItem(const std::shared_ptr<SaveableItem>& item);
    void UnwieldItem();
    bool TryUseOnce(eng::Camera* camera);
    bool TryUseContinuously(eng::Camera* camera);
    void PlayAudio(SoundPlayer& sound, float volume, ItemSelection::Method method);
    void PlayDelayedSound(const DelayedSound& sound);
    void PlaySounds(const std::vector<DelayedSound>& sounds);
    void PlayCameraForce(const DelayedCameraForce& force);
    void PlayCameraForces(const std::vector<DelayedCameraForce>& forces);
    void ClearDelayedSounds() { m_QueuedSounds.clear(); }
    void ClearDelayedCamForces() { m_QueuedCamForces.clear(); }
    void UpdateFirstPersonArms(int armIndex);

    EquipmentItem* CurrentItem() const { return m_CurrentItem.get(); }
    const std::shared_ptr<SaveableItem>& CurrentlyAttachedItem() const { return m_CurrentlyAttachedItem; }
    eng::Animator* AnimController() const { return m_BaseSettings.AnimController.get(); }
    eng::GameObject* ItemModelTransform() const { return m_BaseSettings.Item.get(); }
    EquipmentSettings EquipSettings() const { return m_EquipmentSettings; }
    Tavrin::EquipmentManager* EquipmentManager();
    EquipmentPhysicsHandler* PhysicsHandler() const;
    // Where the held item's object hangs: the right hand's socket of the arms, else the rig itself.
    eng::GameObject& ItemParent();
    eng::Transform& ItemTransform();
    int QueuedSoundCount() const { return static_cast<int>(m_QueuedSounds.size()); }
    int QueuedCamForceCount() const { return static_cast<int>(m_QueuedCamForces.size()); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Message<bool> OnSelected;
    Message<bool, bool> ItemUsed;
    Activity UsingItem;
    float LastChangeItemTime = 0;
    BaseSettings m_BaseSettings;
    EquipmentSettings m_EquipmentSettings;
    // Name of the node under the right arm that the held item's origin goes to.
    std::string m_HandSocket = "Socket_R";
    // Layer of the rig and the held item, which only the view camera draws; -1 keeps the layers.
    int m_ViewLayer = -1;

protected:
    virtual void InstantiateItem(const std::string& itemName);

private:
    void OnInventoryChanged();
    void PlayDueQueues();
    void CheckUseEnd();

    eng::Ref<eng::GameObject> m_CurrentAccesory;
    eng::Ref<EquipmentItem> m_CurrentItem;
    std::shared_ptr<SaveableItem> m_CurrentlyAttachedItem;
    eng::Ref<eng::AudioSource> m_AudioSource;
    std::vector<QueuedSound> m_QueuedSounds;
    std::vector<QueuedCameraForce> m_QueuedCamForces;
    eng::Ref<Tavrin::EquipmentManager> m_EquipmentManager;
    eng::Ref<Tavrin::Inventory> m_ListenedInventory;
    bool m_Created = false;
};

}  // namespace Tavrin
