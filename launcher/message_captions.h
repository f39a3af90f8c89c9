// The captions of the launcher's message boxes: texts of the system list.
#pragma once
#include <cstdint>

namespace rothmel::launcher {

inline constexpr std::uint32_t kErrorCaption = 235;
inline constexpr std::uint32_t kWarningCaption = 236;
inline constexpr std::uint32_t kQuestionCaption = 237;
inline constexpr std::uint32_t kInformationCaption = 238;

}  // namespace rothmel::launcher
