// The arrow keys between scene links: from a start point, the link point that lies on the key's
// side and best along its direction; near points off the axis lose to far points on it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/win_types.h"

// Index of the winning point for the arrow key (0x25 Left, 0x26 Up, 0x27 Right, 0x28 Down), or
// none. Points equal to the start are skipped; when no point lies on the key's side and no link
// is hovered, the nearest point wins.
std::optional<std::size_t> PickLinkByArrow(const std::vector<POINT>& points, POINT start, std::uint32_t key,
                                           bool linkHovered);
