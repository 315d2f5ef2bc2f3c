#pragma once
#include <string>

namespace eng::GlShaders {

// Shader bodies shared by desktop GL 3.3 core and GLSL ES 3.00: only the first line differs, so
// they use nothing outside the common subset (explicit precision, `in`/`out`, texture()).
std::string Source(const char* body, bool es);
// Compiles and links a program (0 with the GL's words in `error` on failure); needs a current context.
unsigned Link(const char* vertex, const char* fragment, bool es, std::string* error);

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthFragment;  // with kLitVertex: shadow maps
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kPostVertex;
extern const char* const kPostFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace eng::GlShaders
