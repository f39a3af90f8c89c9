// The captions of message boxes: texts of the system list, shared by the launcher and the game's
// menus.
#pragma once
#include <cstdint>

namespace rothmel {

inline constexpr std::uint32_t kErrorCaption = 235;
inline constexpr std::uint32_t kWarningCaption = 236;
inline constexpr std::uint32_t kQuestionCaption = 237;
inline constexpr std::uint32_t kInformationCaption = 238;

}  // namespace rothmel
