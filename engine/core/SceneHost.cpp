/*
 * Holds one process-wide factory; Make returns null as long as none is registered.
 */
#include "engine/core/SceneHost.h"

namespace eng {
namespace {
SceneHost::Factory g_Factory = nullptr;
}  // namespace

void SceneHost::SetFactory(Factory make) {
    g_Factory = make;
}

std::unique_ptr<SceneHost> SceneHost::Make() {
    return g_Factory ? g_Factory() : nullptr;
}

}  // namespace eng
