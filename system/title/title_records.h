// The title's data records: item records (252 bytes, one record can make a grid of cells) and
// animation records (48 bytes, tied to item records by id), as the data files store them.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kTitleItemRecordBytes = 252;
inline constexpr std::size_t kTitleAnimationBytes = 48;

// The three drawing states of an item.
enum TitleState : int { kTitleNormal = 0, kTitleHover = 1, kTitleDecided = 2 };

struct TitleItemRecord {
    std::int32_t id = 0;
    std::array<std::string, 3> pictures;  // per state; empty for none ("*" in the data)
    std::int32_t layer = 0;
    std::int32_t flags = 0;  // bit 0 drop shadow, bit 1 pulse overlay, bit 2 dim normal
    std::int32_t count_a = 0;
    std::int32_t count_b = 0;
    std::int32_t most_cells = 0;
    std::int32_t arrangement = 0;
    std::int32_t cell_width = 0;
    std::int32_t cell_height = 0;
    std::int32_t step_x = 0;
    std::int32_t step_y = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::array<std::array<std::int32_t, 2>, 3> picture_origin{};
    std::string script;  // "title" for "*"
    std::string label;   // empty for "*"
    std::int32_t left_result = -1;
    std::int32_t right_result = -1;
    std::int32_t gating = -1;
    std::int32_t page_filter = 0;
};

enum TitleAnimationKind : std::int32_t {
    kTitleMove = 1,
    kTitleScale = 2,
    kTitleRotate = 3,
    kTitleColour = 4,
    kTitleCurveOnly = 5,
};

struct TitleAnimation {
    std::int32_t id = 0;
    std::uint32_t state_mask = 0;  // bit 0 normal and hover, bit 1 decided
    float start = 0;
    float duration = 0;  // 0: ended or off
    float current = 0;
    std::int32_t kind = 0;
    std::int32_t curve = 0;
    std::int32_t reverse = 0;
    std::array<float, 4> parameters{};
};

// Whole records only; the bytes after the last one are ignored.
std::vector<TitleItemRecord> ParseTitleItemRecords(std::span<const std::uint8_t> file);
// A record holding a value that is not finite, or naming a curve outside the table, is kept
// switched off (duration 0) so that it never reaches a vertex.
std::vector<TitleAnimation> ParseTitleAnimations(std::span<const std::uint8_t> file);

// The NUL-terminated text of a fixed field, read no further than the field.
std::string FixedFieldText(std::span<const std::uint8_t> field);

// Whether a picture or script name from the data stays inside the data folders: no drive, no
// leading separator and no ".." step.
bool DataNameStaysInside(std::string_view name);
