/*
 * Shares sounds by name through one static map, in which the first component to claim a name owns
 * it. OnCreate makes the claim, the play methods look the owner up at each call, and OnDestroy
 * gives the name up. After that the name is silent until another component is created with it.
 */
#include "game/world/EffectAudio.h"

#include <map>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Name to the component that registered it. An entry leaves with its component, so a level loaded
// again registers afresh instead of finding sounds of a scene that is gone.
std::map<std::string, EffectAudio*, std::less<>>& SoundPlayers() {
    static std::map<std::string, EffectAudio*, std::less<>> players;
    return players;
}

}  // namespace

void EffectAudio::Describe(eng::TypeBuilder<EffectAudio>& d) {
    d.Field("m_EffectName", &EffectAudio::m_EffectName);
    d.Field("m_SoundPlayer", &EffectAudio::m_SoundPlayer);
    d.Method("PlayAudio3D", &EffectAudio::PlayAudio3D);
    d.Method("PlayAudio2D", &EffectAudio::PlayAudio2D);
}

void EffectAudio::OnCreate() {
    // emplace leaves an existing entry untouched and returns false in second, so a duplicate is
    // marked as not registered.
    m_Registered = SoundPlayers().emplace(m_EffectName, this).second;
}

void EffectAudio::OnDestroy() {
    if (!m_Registered) return;
    auto& players = SoundPlayers();
    // The pointer comparison protects another component's entry if m_EffectName changed after
    // registration.
    if (auto it = players.find(m_EffectName); it != players.end() && it->second == this) players.erase(it);
    m_Registered = false;
}

Tavrin::SoundPlayer* EffectAudio::Registered(const std::string& name) {
    auto& players = SoundPlayers();
    const auto it = players.find(name);
    // The result points into the owning component and must not be kept beyond its lifetime.
    return it == players.end() ? nullptr : &it->second->m_SoundPlayer;
}

void EffectAudio::PlayAudio3D(float volume) {
    // The sounds are the owner's, but the position is this component's.
    if (Tavrin::SoundPlayer* player = Registered(m_EffectName))
        player->PlayAtPosition(Tavrin::ItemSelection::Method::RandomExcludeLast, transform().Position(),
                               volume);
}

void EffectAudio::PlayAudio2D(float volume) {
    if (Tavrin::SoundPlayer* player = Registered(m_EffectName))
        player->Play2D(Tavrin::ItemSelection::Method::RandomExcludeLast, volume);
}

ENG_REGISTER_TYPE(EffectAudio, "EffectAudio");
