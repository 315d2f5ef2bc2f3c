/*
 * Puts the held item's object into the first-person view and runs its uses. WieldItem destroys the
 * former object, builds the new one from the FPItemDatabase entry and passes it the inventory
 * item. The TryUse methods forward requests to that object and start UsingItem, which OnUpdate
 * stops once requests cease. OnUpdate also plays queued sounds and camera forces when their time
 * on the engine clock has come. OnCreate must run first, as it makes the audio source without
 * which sounds are skipped.
 */
#include "game/equipment/EquipmentHandler.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "game/core/AudioUtils.h"
#include "game/core/DelayedSound.h"
#include "game/core/Player.h"
#include "game/core/SoundPlayer.h"
#include "game/equipment/EquipmentAnimation.h"
#include "game/equipment/EquipmentItem.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentPhysicsHandler.h"
#include "game/equipment/FPItemDatabase.h"
#include "game/items/Inventory.h"
#include "game/items/SaveableItem.h"
#include "game/player/DelayedCameraForce.h"
#include "game/player/FirstPersonArms.h"
#include "game/player/FirstPersonCamera.h"

namespace Tavrin {

namespace {
// The longest a use counts as still going on after its last request.
constexpr float kMaxUseEndWindow = 0.3f;
// Room reserved up front so queueing in a steady frame allocates nothing.
constexpr size_t kQueueReserve = 16;

void SetLayerRecursively(eng::GameObject& object, int layer) {
    object.SetLayer(layer);
    for (const auto& child : object.Children()) SetLayerRecursively(*child, layer);
}
}  // namespace

void BaseSettings::Describe(eng::TypeBuilder<BaseSettings>& d) {
    d.Field("AnimController", &BaseSettings::AnimController);
    d.Field("AccesoryParent", &BaseSettings::AccesoryParent);
    d.Field("Item", &BaseSettings::Item);
    d.Field("RightArm", &BaseSettings::RightArm);
    d.Field("LeftArm", &BaseSettings::LeftArm);
}

void EquipmentSettings::Describe(eng::TypeBuilder<EquipmentSettings>& d) {
    d.Field("Armature", &EquipmentSettings::Armature);
    d.Field("Muzzle", &EquipmentSettings::Muzzle);
    d.Field("CasingEjection", &EquipmentSettings::CasingEjection);
    d.Field("MagazineEjection", &EquipmentSettings::MagazineEjection);
    d.Field("BulletBones", &EquipmentSettings::BulletBones);
    d.Field("LightEffect", &EquipmentSettings::LightEffect);
}

void EquipmentHandler::Describe(eng::TypeBuilder<EquipmentHandler>& d) {
    d.Field("LastChangeItemTime", &EquipmentHandler::LastChangeItemTime);
    d.Field("m_BaseSettings", &EquipmentHandler::m_BaseSettings);
    d.Field("m_EquipmentSettings", &EquipmentHandler::m_EquipmentSettings);
    d.Field("m_HandSocket", &EquipmentHandler::m_HandSocket);
    d.Field("m_ViewLayer", &EquipmentHandler::m_ViewLayer);
    // Readable by name only: the setter ignores what is written, as do those of the two properties
    // below.
    d.Property<bool>(
        "UsingItem", [](const EquipmentHandler& h) { return h.UsingItem.Active(); },
        [](EquipmentHandler&, bool) {});
    d.Property<std::string>(
        "CurrentItemName",
        [](const EquipmentHandler& h) {
            const EquipmentItem* item = h.CurrentItem();
            return item ? item->gameObject().Name() : std::string();
        },
        [](EquipmentHandler&, std::string) {});
    // Where the held item hangs, to see that it sits in the hand.
    d.Property<std::string>(
        "CurrentItemPath",
        [](const EquipmentHandler& h) {
            const EquipmentItem* item = h.CurrentItem();
            return item ? item->gameObject().Path() : std::string();
        },
        [](EquipmentHandler&, std::string) {});
}

// Copies the settings, UsingItem and the last change time, but not the held item, audio source,
// queues or inventory subscription, which belong to one handler. A new setting has to be added to
// this list by hand, or copies will lack it.
EquipmentHandler::EquipmentHandler(const EquipmentHandler& other)
    : PlayerComponent(other),
      UsingItem(other.UsingItem),
      LastChangeItemTime(other.LastChangeItemTime),
      m_BaseSettings(other.m_BaseSettings),
      m_EquipmentSettings(other.m_EquipmentSettings),
      m_HandSocket(other.m_HandSocket),
      m_ViewLayer(other.m_ViewLayer) {}

EquipmentHandler::~EquipmentHandler() = default;

// Searches the parents on first use, and again whenever the stored reference reads as empty. The
// qualified type name is needed because the method's own name hides the type inside the class.
Tavrin::EquipmentManager* EquipmentHandler::EquipmentManager() {
    if (!m_EquipmentManager.get())
        m_EquipmentManager.Reset(gameObject().GetComponentInParent<Tavrin::EquipmentManager>(true));
    return m_EquipmentManager.get();
}

EquipmentPhysicsHandler* EquipmentHandler::PhysicsHandler() const {
    return gameObject().GetComponent<EquipmentPhysicsHandler>();
}

// Falls back to the handler's own object if there is no right arm, no socket name, or no child of
// that name.
eng::GameObject& EquipmentHandler::ItemParent() {
    eng::GameObject* arm = m_BaseSettings.RightArm.get();
    eng::GameObject* socket = arm && !m_HandSocket.empty() ? arm->FindDeepChild(m_HandSocket) : nullptr;
    return socket ? *socket : gameObject();
}

eng::Transform& EquipmentHandler::ItemTransform() {
    EquipmentItem* item = CurrentItem();
    return item ? item->transform() : transform();
}

void EquipmentHandler::OnCreate() {
    // A second call would otherwise add another audio source and subscribe to the inventory twice.
    if (m_Created) return;
    m_Created = true;
    EquipmentManager();
    m_AudioSource.Reset(
        AudioUtils::CreateSoundSource("Audio Source", &transform(), eng::Vector3(0), false, 1, 1));
    if (eng::AudioSource* source = m_AudioSource.get()) source->maxDistance = 500;
    if (!m_BaseSettings.RightArm.get() || !m_BaseSettings.LeftArm.get())
        eng::Log::Warning("{} is missing the arm model references, assign them in the inspector",
                          gameObject().Name());
    // Covers only the objects present now; InstantiateItem sets the layer on each item it creates
    // later.
    if (m_ViewLayer >= 0) SetLayerRecursively(gameObject(), m_ViewLayer);
    m_QueuedSounds.reserve(kQueueReserve);
    m_QueuedCamForces.reserve(kQueueReserve);
    if (Tavrin::Player* player = Player())
        if (Inventory* inventory = player->Inventory()) {
            inventory->ContainerChanged.AddListener({this, &EquipmentHandler::OnInventoryChanged});
            // Remembers the very inventory subscribed to, so OnDestroy unsubscribes from that one
            // without asking the player again.
            m_ListenedInventory.Reset(inventory);
        }
    if (eng::GameObject* light = m_EquipmentSettings.LightEffect.get())
        m_EquipmentSettings.OriginalLightPosition = light->transform().LocalPosition();
}

void EquipmentHandler::OnDestroy() {
    if (Inventory* inventory = m_ListenedInventory.get())
        inventory->ContainerChanged.RemoveListener({this, &EquipmentHandler::OnInventoryChanged});
}

void EquipmentHandler::OnInventoryChanged() {
    EquipmentItem* item = CurrentItem();
    if (item && item->NeedsAmmoToUse()) item->UpdateAmmoInfo();
}

// A null item takes the same path with an empty name, for which InstantiateItem does not warn
// about a missing entry.
void EquipmentHandler::WieldItem(const std::shared_ptr<SaveableItem>& item) {
    if (EquipmentItem* current = CurrentItem()) eng::Destroy(&current->gameObject());
    // InstantiateItem can return before it sets a new item, so the old reference is dropped first.
    m_CurrentItem.Reset(nullptr);
    InstantiateItem(item ? item->Name() : std::string());
    // Cleared before Wield, so the former item's pending effects are gone while anything the new
    // item queues there is kept.
    ClearDelayedSounds();
    ClearDelayedCamForces();
    LastChangeItemTime = eng::Time::Now();
    m_CurrentlyAttachedItem = item;
    if (EquipmentItem* current = CurrentItem()) current->Wield(item);
    if (eng::GameObject* model = m_BaseSettings.Item.get(); model && !model->ActiveSelf())
        model->SetActive(true);
    // Sent last, when the new item and its attachment are in place for the listeners.
    OnSelected.Send(true);
}

// The object is not destroyed here. m_CurrentItem keeps it until the next WieldItem, while the
// link to the inventory item ends at once.
void EquipmentHandler::UnwieldItem() {
    if (EquipmentItem* current = CurrentItem()) current->Unwield();
    m_CurrentlyAttachedItem = nullptr;
    OnSelected.Send(false);
}

void EquipmentHandler::InstantiateItem(const std::string& itemName) {
    const std::shared_ptr<FPItemDatabase> database = FPItemDatabase::Default();
    if (!database) return;
    const FPItem& entry = database->GetFPItemData(itemName);
    // The lookup returns a reference even for an unknown name, so a miss shows only as an entry
    // with a different name.
    if (!itemName.empty() && entry.Name() != itemName)
        eng::Log::Warning("EquipmentHandler: no first-person item for '{}'; bare hands instead", itemName);
    eng::GameObject* original = entry.FPItemData().Get();
    if (!original) {
        eng::Log::Warning("EquipmentHandler: the first-person entry '{}' has no object template",
                          entry.Name());
        return;
    }
    eng::GameObject* copy = eng::Instantiate(*original, &ItemParent(), false);
    if (!copy) return;
    if (m_ViewLayer >= 0) SetLayerRecursively(*copy, m_ViewLayer);
    copy->SetName(original->Name());  // one held item at a time: scripts find it by its own name
    EquipmentItem* item = copy->GetComponent<EquipmentItem>();
    m_CurrentItem.Reset(item);
    if (!item) {
        eng::Log::Warning("EquipmentHandler: the first-person object '{}' carries no equipment item",
                          copy->Name());
        return;
    }
    // Done here, before WieldItem calls Wield, so by then the arms have the item's clips and its
    // components have been given their handler.
    if (const EquipmentAnimation* animation = copy->GetComponent<EquipmentAnimation>())
        animation->AssignAnimations(AnimController());
    for (FPEquipmentComponent* component : copy->GetComponents<FPEquipmentComponent>())
        component->Initialize(*this);
}

// OnUseStart runs for each successful use, not just the first of a series, and UsingItem is
// already started when it does.
bool EquipmentHandler::TryUseOnce(eng::Camera* camera) {
    EquipmentItem* item = CurrentItem();
    const bool used = item && item->TryUseOnce(camera);
    if (used) {
        UsingItem.ForceStart();
        item->OnUseStart();
    }
    // Sent for failed attempts too, including those without an item. The second argument tells the
    // two kinds of use apart: false here, true in TryUseContinuously.
    ItemUsed.Send(used, false);
    return used;
}

bool EquipmentHandler::TryUseContinuously(eng::Camera* camera) {
    EquipmentItem* item = CurrentItem();
    const bool used = item && item->TryUseContinuously(camera);
    if (used) {
        UsingItem.ForceStart();
        item->OnUseStart();
    }
    ItemUsed.Send(used, true);
    return used;
}

void EquipmentHandler::PlayAudio(SoundPlayer& sound, float volume, ItemSelection::Method method) {
    sound.Play(method, m_AudioSource.get(), volume);
}

void EquipmentHandler::PlayDelayedSound(const DelayedSound& sound) {
    // Even a sound without delay waits for the next PlayDueQueues. Queued at 12.0 with a delay of
    // 0.3, it is due from 12.3 on.
    m_QueuedSounds.emplace_back(sound, eng::Time::Now() + sound.GetDelay());
}

void EquipmentHandler::PlaySounds(const std::vector<DelayedSound>& sounds) {
    for (const DelayedSound& sound : sounds) PlayDelayedSound(sound);
}

void EquipmentHandler::PlayCameraForce(const DelayedCameraForce& force) {
    m_QueuedCamForces.emplace_back(force, eng::Time::Now() + force.Delay);
}

void EquipmentHandler::PlayCameraForces(const std::vector<DelayedCameraForce>& forces) {
    for (const DelayedCameraForce& force : forces) PlayCameraForce(force);
}

void EquipmentHandler::UpdateFirstPersonArms(int armIndex) {
    // A missing or empty arms catalogue counts as no looks: nothing to dress.
    const std::shared_ptr<FirstPersonArms> arms = FirstPersonArms::Default();
    const FirstPersonArmsData* look = arms ? arms->GetFirstPersonArms(armIndex) : nullptr;
    if (!look) return;
    eng::GameObject* parent = m_BaseSettings.AccesoryParent.get();
    if (!parent) return;
    // The old accessory goes even if the new look has none. Without a look or a parent, the early
    // returns above leave it in place.
    if (eng::GameObject* old = m_CurrentAccesory.get()) eng::Destroy(old);
    m_CurrentAccesory.Reset(nullptr);
    if (eng::GameObject* accessory = look->AccesoryTemplate())
        m_CurrentAccesory.Reset(eng::Instantiate(*accessory, parent, false));
}

void EquipmentHandler::OnUpdate() {
    PlayDueQueues();
    CheckUseEnd();
}

void EquipmentHandler::PlayDueQueues() {
    const float now = eng::Time::Now();
    // Entries stand in the order they were queued, not by due time, so the whole queue is scanned.
    // After an erase the next entry moves into slot i, which is why i advances only when nothing
    // was removed.
    for (size_t i = 0; i < m_QueuedSounds.size();) {
        if (now >= m_QueuedSounds[i].PlayTime) {
            m_QueuedSounds[i].DelayedSound.Sound.Play(ItemSelection::Method::RandomExcludeLast,
                                                      m_AudioSource.get(), 1);
            m_QueuedSounds.erase(m_QueuedSounds.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    Tavrin::Player* player = Player();
    FirstPersonCamera* camera = player ? player->Camera() : nullptr;
    for (size_t i = 0; i < m_QueuedCamForces.size();) {
        if (now >= m_QueuedCamForces[i].PlayTime()) {
            // Without a camera a due force is dropped instead of waiting for one.
            if (camera) camera->AddRotationForce(m_QueuedCamForces[i].DelayedForce().Force);
            m_QueuedCamForces.erase(m_QueuedCamForces.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void EquipmentHandler::CheckUseEnd() {
    EquipmentItem* item = CurrentItem();
    Tavrin::Player* player = Player();
    if (!item || !player || !UsingItem.Active()) return;
    // Twice the time between uses bridges the gap between repeated shots, up to the limit: 0.1 s
    // gives a window of 0.2 s, while 0.5 s gives 0.3 s.
    const float window = std::clamp(2 * item->GetTimeBetweenUses(), 0.0f, kMaxUseEndWindow);
    const float now = eng::Time::Now();
    // Both kinds of use must have been quiet for longer than the window. With a last execution at
    // 5.0 and a window of 0.2, the use ends in the first update after 5.2.
    if (now > player->UseOnce.LastExecutionTime() + window &&
        now > player->UseContinuously.LastExecutionTime() + window) {
        // Stopped before OnUseEnd, so the item no longer finds UsingItem active there.
        UsingItem.ForceStop();
        item->OnUseEnd();
    }
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentHandler, "Tavrin::EquipmentHandler");
