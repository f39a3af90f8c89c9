// The file kinds the puppets load from: meshes and pictures.
#pragma once
#include <cstdint>

namespace rothmel::puppet {

inline constexpr std::int32_t kMeshKind = 20;
inline constexpr std::int32_t kPictureKind = 17;

}  // namespace rothmel::puppet
