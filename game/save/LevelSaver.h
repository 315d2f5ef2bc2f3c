#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Component.h"
#include "game/save/LevelState.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Keeps the run: saves the level when the game pauses, loses focus or closes (or the player goes
// home), and puts a save back when the level was opened to resume. It must be the level's first
// object, so that when the level closes it still sees every other object as it was.
class LevelSaver : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<LevelSaver>& d);

    // Set by the menu's continue; the next level that starts takes the save.
    static inline bool resumeRequested = false;
    static std::filesystem::path File();
    // A save file is there (whether it suits the level is checked when it is applied).
    static bool HasSave();

    void OnCreate() override;
    void OnUpdate() override;
    void OnFocusChanged(bool focused) override;
    void OnDestroy() override;

    bool Save();
    // The result of the last resume: "resumed", "fresh" or why the save was refused.
    const std::string& ResumeResult() const { return m_ResumeResult; }

private:
    void Resume();
    LevelState::Baseline m_Baseline;
    bool m_Resume = false;
    bool m_Started = false;
    bool m_WasPaused = false;
    std::string m_ResumeResult = "fresh";
};

}  // namespace Tavrin
