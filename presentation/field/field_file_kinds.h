// The file kind the field objects load their meshes from.
#pragma once
#include <cstdint>

namespace senvaro {

inline constexpr std::int32_t kMeshKind = 20;

}  // namespace senvaro
