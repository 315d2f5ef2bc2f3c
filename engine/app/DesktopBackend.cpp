/*
 * Creates desktop backends through one process-wide function pointer, which must be registered
 * beforehand.
 */
#include "engine/app/DesktopBackend.h"

namespace eng {
namespace {
DesktopBackendFactory g_Factory = nullptr;
}

// The last call wins; null makes later creations return null again.
void SetDesktopBackendFactory(DesktopBackendFactory factory) { g_Factory = factory; }

std::unique_ptr<DesktopBackend> CreateDesktopBackend() { return g_Factory ? g_Factory() : nullptr; }

}  // namespace eng
