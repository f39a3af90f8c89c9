// The picture of a cursor sheet, drawn to fit its record of the cursor table: one column per
// cursor mode, one row per animation frame. Mode 0 hides the pointer, so its column stays
// transparent; every other mode with frames shows an arrow whose tip is the mode's hot spot, and
// a mode of two or more frames adds a ring of dots that runs round one dot a frame.
#pragma once
#include <cstdint>
#include <vector>

#include "app/cursor.h"

namespace rothmel::cursorsheet {

struct sheet_t {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // A8R8G8B8, rows top first

    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Columns for modes 0 to the last mode with frames, rows for the most frames of a mode. The
// record must have a picture and a cell of at least 8 x 8 pixels.
sheet_t DrawCursorSheet(const CursorRecord& record);

// Whether two records can share one sheet: the same cells, hot spots and frame counts.
bool SameSheet(const CursorRecord& a, const CursorRecord& b);

}  // namespace rothmel::cursorsheet
