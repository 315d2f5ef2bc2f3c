/*
 * Switches the parts of one round on and off: the whole object, its bullet, or its own renderer
 * against a spent mesh. ShowsRound reads those same switches back, so no separate state is kept.
 */
#include "game/weapons/CartridgeObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"

namespace Tavrin {

void CartridgeObject::Describe(eng::TypeBuilder<CartridgeObject>& d) {
    d.Field("m_Bullet", &CartridgeObject::m_Bullet);
    d.Field("m_NewCartridgeMesh", &CartridgeObject::m_NewCartridgeMesh);
    d.Field("m_Renderer", &CartridgeObject::m_Renderer);
}

CartridgeObject::CartridgeObject(const CartridgeObject& other)
    : eng::Component(other),
      m_Bullet(other.m_Bullet),
      m_NewCartridgeMesh(other.m_NewCartridgeMesh),
      m_Renderer(other.m_Renderer) {}

void CartridgeObject::TakeRenderer() {
    // Looked up once; a renderer already assigned is kept.
    if (!m_Renderer) m_Renderer = gameObject().GetComponent<eng::Renderer>();
}

void CartridgeObject::OnStart() {
    if (!m_NewCartridgeMesh) return;
    m_NewCartridgeMesh->SetActive(false);
    TakeRenderer();
}

void CartridgeObject::ChangeBulletState(bool active) {
    if (m_Bullet) m_Bullet->SetActive(active);
}

void CartridgeObject::ChangeCartridgeState(bool active) {
    gameObject().SetActive(active);
}

void CartridgeObject::ChangeCartridgeMesh(bool changeToOriginal) {
    // Taken here too, since a swap may come before OnStart has run.
    TakeRenderer();
    if (m_NewCartridgeMesh) m_NewCartridgeMesh->SetActive(!changeToOriginal);
    // With no spent mesh set, false simply hides the case.
    if (m_Renderer) m_Renderer->SetEnabled(changeToOriginal);
}

bool CartridgeObject::ShowsRound() const {
    if (!gameObject().ActiveSelf()) return false;
    if (m_Bullet && !m_Bullet->ActiveSelf()) return false;
    // With no renderer known, the object and bullet alone decide.
    return !m_Renderer || m_Renderer->Enabled();
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::CartridgeObject, "Tavrin::CartridgeObject");
