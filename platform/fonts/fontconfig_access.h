// The program's own fontconfig configuration, shared by the family checks and the face
// matching of this folder, and the lock both take around it.
#pragma once
#include <fontconfig/fontconfig.h>

#include <mutex>

namespace rothmel::fonts::detail {

// Null when fontconfig cannot load its configuration.
FcConfig* FontConfig();
std::mutex& FontConfigLock();

}  // namespace rothmel::fonts::detail
