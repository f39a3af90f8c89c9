// The default geometry of menu frames, from "mainFrame.dat" in the data folder: sixteen
// little-endian i32 values (corner size, fill insets, offsets of the scroll bar and the arrow
// marks). A missing file or one of the wrong size gives all zeros: corner sizes then come from the
// frame pictures.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace rothmel::menu2 {

enum frame_value : std::size_t {
    kCornerWidth = 0,
    kCornerHeight,
    kInsetLeft,
    kInsetTop,
    kInsetRight,
    kInsetBottom,
    kScrollBarX,
    kScrollBarY,
    kUpArrowX,
    kUpArrowY,
    kDownArrowX,
    kDownArrowY,
    kLeftArrowX,
    kLeftArrowY,
    kRightArrowX,
    kRightArrowY,
    kFrameValueCount
};

using frame_definition_t = std::array<std::int32_t, kFrameValueCount>;

inline constexpr std::size_t kFrameDefinitionBytes = kFrameValueCount * 4;

// The values of a file's bytes; a wrong size is logged and gives zeros.
frame_definition_t ParseFrameDefinition(std::span<const std::uint8_t> bytes);

// Read once, on first use, and kept for the process's lifetime.
const frame_definition_t& GetMainFrameDefinition();

}  // namespace rothmel::menu2
