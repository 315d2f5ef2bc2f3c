#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
class Renderer;
}  // namespace eng

namespace Tavrin {

// One visible round in a held gun: the case (this object's own renderer), the bullet part and an
// optional spent case shown instead of the own renderer once the round is fired.
class CartridgeObject : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<CartridgeObject>& d);

    CartridgeObject() = default;
    CartridgeObject(const CartridgeObject& other);

    void OnStart() override;

    void ChangeBulletState(bool active);
    void ChangeCartridgeState(bool active);
    // True: the round as made (own renderer on, spent part off); false: the spent case.
    void ChangeCartridgeMesh(bool changeToOriginal);

    // Shown whole: the object on, its bullet on and not swapped for the spent case.
    bool ShowsRound() const;

    eng::Ref<eng::GameObject> m_Bullet;
    eng::Ref<eng::GameObject> m_NewCartridgeMesh;
    eng::Ref<eng::Renderer> m_Renderer;

private:
    void TakeRenderer();
};

}  // namespace Tavrin
