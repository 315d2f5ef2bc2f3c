#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class TextMesh;
template <class T>
class TypeBuilder;
}  // namespace eng

// The main chest (opened with a special key) and each number chest (holds one digit of the code).
class ChestBox : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<ChestBox>& d);

    static constexpr int kMinCode = 2222, kMaxCode = 9998;
    // A chest whose digit is not authored draws one (0 to 9) when the level starts.
    static constexpr int kDrawDigit = -1;

    eng::Ref<eng::TextMesh> numberTxt;
    bool setCode = false;
    eng::Ref<eng::TextMesh> codeNumberText;
    int randomNumber = kDrawDigit;
    int randomCode = 0;
    bool numberCollected = false;

    bool IsOpen() const { return m_Open; }

    void OnStart() override;

    void OpenChest();
    void CollectNumber();

private:
    bool m_Open = false;
};
