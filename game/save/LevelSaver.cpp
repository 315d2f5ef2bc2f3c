/*
 * Decides when the run is written to disk and when a saved one is put back. OnCreate() takes the
 * resume request and the baseline, the first OnUpdate() resumes, and pausing, losing focus or
 * closing the level saves. Saves are measured against that one baseline, so it has to be taken
 * before play changes the level.
 */
#include "game/save/LevelSaver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameManager.h"
#include "game/menu/GameSettings.h"
#include "game/save/SaveFile.h"

namespace Tavrin {

void LevelSaver::Describe(eng::TypeBuilder<LevelSaver>& d) {
    d.Method("Save", std::function<void(LevelSaver&)>([](LevelSaver& s) { s.Save(); }));
    d.Property<std::string>(
        "ResumeResult", [](const LevelSaver& s) { return s.m_ResumeResult; },
        [](LevelSaver&, std::string) {});
}

std::filesystem::path LevelSaver::File() {
    return SaveFile::DefaultPath();
}

bool LevelSaver::HasSave() {
    // Whether it suits the level is checked when it is applied, so that a damaged one is reported.
    const auto text = SaveFile::Read(File());
    return text && !text->empty();
}

void LevelSaver::OnCreate() {
    m_Resume = resumeRequested;
    // The request is static and outlives the level, so it is cleared here, or the next level would
    // resume too.
    resumeRequested = false;
    if (eng::Scene* scene = gameObject().GetScene()) m_Baseline = LevelState::TakeBaseline(*scene);
}

void LevelSaver::OnUpdate() {
    // Every start of the level has run by the first frame: the save goes on top of them.
    if (!m_Started) {
        m_Started = true;
        GameSettings::ApplyToLevel();
        if (m_Resume) Resume();
    }
    const bool paused = eng::Time::Scale() == 0;
    // Saves only on the frame where the time scale turns to 0, not on each frame spent paused.
    if (paused && !m_WasPaused) Save();
    m_WasPaused = paused;
}

void LevelSaver::OnFocusChanged(bool focused) {
    if (!focused) Save();
}

void LevelSaver::OnDestroy() {
    GameManager* manager = GameManager::Instance();
    // A finished run (won or lost) is not resumed.
    if (manager && manager->gameFinished) {
        SaveFile::Remove(File());
        return;
    }
    // A level closed before its first update has not yet taken up a requested save, and saving now
    // would replace that with a fresh run.
    if (m_Started) Save();
}

bool LevelSaver::Save() {
    eng::Scene* scene = gameObject().GetScene();
    if (!scene) return false;
    std::string why;
    if (!SaveFile::Write(File(), LevelState::Capture(*scene, m_Baseline).dump(), &why)) {
        eng::Log::Error("the run could not be saved: {}", why);
        return false;
    }
    return true;
}

void LevelSaver::Resume() {
    eng::Scene* scene = gameObject().GetScene();
    std::string why;
    const auto text = SaveFile::Read(File(), &why);
    if (!scene || !text) {
        m_ResumeResult = "no save: " + why;
        eng::Log::Warning("resume: {}; a new run starts", why);
        return;
    }
    // With exceptions turned off, broken text gives a discarded value instead of a throw.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        why = "the file is damaged";
    } else if (LevelState::Check(doc, *scene, why)) {
        // Reached only after the whole document has passed, so a refused save leaves nothing half
        // applied.
        LevelState::Apply(doc, *scene);
        m_ResumeResult = "resumed";
        eng::Log::Info("resumed the saved run");
        return;
    }
    m_ResumeResult = "refused: " + why;
    eng::Log::Error("the saved run was refused ({}); a new run starts", why);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::LevelSaver, "Tavrin::LevelSaver");
