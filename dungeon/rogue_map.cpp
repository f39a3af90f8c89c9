/*
 * Builds a dungeon floor in three stages that run in order. SplitRect lays solid, passage and room
 * blocks on a coarse grid and joins the non-solid ones; SetPass settles every shared side as a
 * wall or a way through; SetTip turns blocks and sides into cells, rooms and corridors.
 * BuildOpenField instead fills the same members with a single room. Block i sits in column i %
 * columns and row i / columns, and room numbers start at 1. CountComponents, FindPaths and
 * Distance all use the blocks' mark field as scratch, so what one leaves there lasts only until
 * the next runs.
 */
#include "dungeon/rogue_map.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <stdexcept>

#include "base/log_stream.h"
#include "base/random.h"
#include "zentlib/data/log_lines.h"

namespace rothmel::ROGUE {

namespace {

// Direction 0 steps left, 1 up, 2 right and 3 down, with y growing downwards. opposite() depends
// on facing directions being two places apart: 3 gives (3 + 2) % 4 = 1.
constexpr std::int32_t kDx[4] = {-1, 0, 1, 0};
constexpr std::int32_t kDy[4] = {0, -1, 0, 1};
// The searches visit neighbours west, east, north, south.
constexpr std::int32_t kSearchOrder[4] = {kWest, kEast, kNorth, kSouth};

std::int32_t opposite(std::int32_t k) { return (k + 2) % 4; }

// The generator's shared distribution: one draw over 0 .. 2^31 - 1.
std::int32_t draw() { return RandomInt({0, 0x7FFFFFFF}); }

// Accepts the bounds in either order, so RandomInt gets an ordered range even when a caller's
// upper limit falls below its lower one.
std::int32_t uniform(std::int32_t a, std::int32_t b) { return RandomInt({std::min(a, b), std::max(a, b)}); }

// A room's size along one axis: the smallest, or a draw up to what is free.
std::int32_t room_extent(std::int32_t smallest, std::int32_t free, std::int32_t largest)
{
    // With smallest 2, 5 blocks free and largest 3, the draw is over 2 to 3. When both ends agree
    // no random number is used up.
    const std::int32_t most = std::min(free, largest);
    return smallest == most ? smallest : uniform(smallest, most);
}

// Clamps into [lo, hi]; crossed bounds give lo.
std::int32_t clamp_low(std::int32_t v, std::int32_t lo, std::int32_t hi) { return std::max(lo, std::min(v, hi)); }

bool is_opening(std::int32_t side) { return side == 2 || side == 3 || side == 10; }

}  // namespace

CRogueMap::~CRogueMap() { ReleaseMinimap(); }

// Stepping in x and y keeps a move from wrapping round the end of a row: with 4 columns, east of
// block 3 is x = 4, so the answer is -1 and not block 4. The result must not be used as an index
// before -1 is ruled out.
std::int32_t CRogueMap::neighbour(std::int32_t i, std::int32_t k) const
{
    const std::int32_t x = i % columns + kDx[k];
    const std::int32_t y = i / columns + kDy[k];
    return inside(x, y) ? static_cast<std::int32_t>(index(x, y)) : -1;
}

// All sizes are in blocks. Whole layouts are rolled and thrown away until one holds at least
// rooms_min rooms; rooms_max is kept by PlaceRooms, so it is not tested here. On false the members
// may already hold the new size or the last layout tried.
bool CRogueMap::SplitRect(std::int32_t rooms_min, std::int32_t rooms_max, std::int32_t w, std::int32_t h,
                          std::int32_t room_min_w, std::int32_t room_min_h, std::int32_t room_max_w,
                          std::int32_t room_max_h)
{
    if (room_min_w < 1 || room_min_h < 1 || w < 1 || h < 1 || w > kMaxBlocksPerAxis || h > kMaxBlocksPerAxis)
        return false;
    columns = w;
    rows = h;
    // Counts how many smallest rooms tile the grid. For 5 by 4 blocks and a 2 by 2 minimum that is
    // (4 / 2) * (5 / 2) = 4, so a request for 5 rooms fails before any layout is rolled.
    if ((h / room_min_h) * (w / room_min_w) < rooms_min)
        return false;
    bool placed = false;
    for (int attempt = 0; attempt < kSplitAttempts && !placed; ++attempt)
        placed = PlaceRooms(rooms_max, room_min_w, room_min_h, room_max_w, room_max_h) &&
                 static_cast<std::int32_t>(rooms.size()) >= rooms_min;
    if (!placed)
        return false;
    // A room block too cramped for a room would have no doorway points: it serves as a passage.
    for (rogue_block_t& b : blocks)
        if (b.kind == kRoom && b.room == -1)
            b.kind = kPassage;
    return JoinComponents();
}

// A room value of 0 marks a block as not decided yet. The scan runs row by row and passes over
// blocks already claimed by a room. Rooms are therefore numbered in the order their top left
// blocks come up, which the highest_room scans further down rely on to handle each room once.
bool CRogueMap::PlaceRooms(std::int32_t rooms_max, std::int32_t room_min_w, std::int32_t room_min_h,
                           std::int32_t room_max_w, std::int32_t room_max_h)
{
    blocks.assign(static_cast<std::size_t>(columns * rows), rogue_block_t{});
    rooms.clear();
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            rogue_block_t& b = blocks[index(x, y)];
            if (b.room != 0)
                continue;
            const std::int32_t v = draw();
            // With the room quota used up, the low bit of the draw chooses between solid and
            // passage. Until then solid, passage and room each come up about one time in three.
            if (static_cast<std::int32_t>(rooms.size()) >= rooms_max) {
                b.kind = (v & 1) ? kSolid : kPassage;
                b.room = -1;
                continue;
            }
            switch (v % 3) {
            case 0:
                b = {kSolid, -1};
                break;
            case 1:
                b = {kPassage, -1};
                break;
            default:
                OpenRoom(x, y, room_min_w, room_min_h, room_max_w, room_max_h);
                break;
            }
        }
    }
    return true;
}

void CRogueMap::OpenRoom(std::int32_t x, std::int32_t y, std::int32_t room_min_w, std::int32_t room_min_h,
                         std::int32_t room_max_w, std::int32_t room_max_h)
{
    // If too little space turns out to be free, the block keeps this state, a room block numbered
    // -1, and SplitRect later makes it a passage.
    blocks[index(x, y)] = {kRoom, -1};
    std::int32_t free_w = 1;
    // Measuring one row and one column is enough to know that the whole rectangle is free: an
    // earlier room that reaches below row y also covers row y in the same columns, and nothing
    // else below has been decided yet.
    while (x + free_w < columns && blocks[index(x + free_w, y)].room == 0)
        ++free_w;
    std::int32_t free_h = 1;
    while (y + free_h < rows && blocks[index(x, y + free_h)].room == 0)
        ++free_h;
    if (free_w < room_min_w || free_h < room_min_h)
        return;
    const std::int32_t w = room_extent(room_min_w, free_w, room_max_w);
    const std::int32_t h = room_extent(room_min_h, free_h, room_max_h);
    rooms.push_back({x, y, w, h});
    // Taken after the push, so the first room is number 1 and rooms[number - 1] finds it again.
    const auto number = static_cast<std::int32_t>(rooms.size());
    for (std::int32_t j = y; j < y + h; ++j)
        for (std::int32_t i = x; i < x + w; ++i)
            blocks[index(i, j)] = {kRoom, number};
}

// Each scan opens at most one solid block and then recounts, so opening stops as soon as
// everything connects. The coin is tossed from the first block onwards, which favours low indexes:
// the first solid block has a chance of 1 in 2, the second 1 in 4.
bool CRogueMap::JoinComponents()
{
    for (int scan = 0; scan < kSpanAttempts; ++scan) {
        if (CountComponents() < 2)
            return true;
        for (rogue_block_t& b : blocks) {
            if (b.kind != kSolid)
                continue;
            if ((draw() & 1) == 0) {
                b.kind = kPassage;
                break;
            }
        }
    }
    return false;
}

// Flood fill that writes a group number into mark. Only kSideWall stops it, so undecided sides
// count as passable. Numbering starts at 1, so a grid of nothing but solid blocks also gives 1.
std::int32_t CRogueMap::CountComponents()
{
    for (rogue_block_t& b : blocks)
        b.mark = 0;
    std::int32_t number = 1;
    std::vector<std::int32_t> stack;
    const auto count = static_cast<std::int32_t>(blocks.size());
    for (std::int32_t i = 0; i < count; ++i) {
        if (blocks[i].kind == kSolid || blocks[i].mark != 0)
            continue;
        stack.push_back(i);
        while (!stack.empty()) {
            const std::int32_t at = stack.back();
            stack.pop_back();
            // Several neighbours can push the same block before it is popped, so the test is
            // needed again here.
            if (blocks[at].kind == kSolid || blocks[at].mark != 0)
                continue;
            blocks[at].mark = number;
            for (const std::int32_t k : kSearchOrder) {
                const std::int32_t next = neighbour(at, k);
                if (next >= 0 && blocks[at].side[k] != kSideWall)
                    stack.push_back(next);
            }
        }
        // The number goes up only while an unmarked group remains, so the last one used is also
        // the count: three groups get 1, 2 and 3, and 3 is returned.
        if (std::any_of(blocks.begin(), blocks.end(), [](const rogue_block_t& b) { return b.kind != kSolid && b.mark == 0; }))
            ++number;
    }
    return number;
}

// Rebuilds all sides from the blocks alone and wipes earlier decisions. The rule reads the same
// from both blocks of a pair, so kSideOpen, which means undecided, is set on both facing sides or
// on neither, and never at the grid's edge. DecideOneSide depends on that.
void CRogueMap::InitSides()
{
    const auto count = static_cast<std::int32_t>(blocks.size());
    for (std::int32_t i = 0; i < count; ++i) {
        rogue_block_t& b = blocks[i];
        for (std::int32_t k = 0; k < 4; ++k) {
            const std::int32_t n = neighbour(i, k);
            if (b.kind == kSolid || n < 0 || blocks[n].kind == kSolid)
                b.side[k] = kSideWall;
            else if (b.kind == kRoom && blocks[n].room == b.room)
                b.side[k] = 3;
            else
                b.side[k] = kSideOpen;
        }
    }
}

// Needs exactly three closed sides, so a block shut on all four is not a dead end. An entered side
// counts as closed here although the flood fill can pass it.
bool CRogueMap::IsDeadEnd(std::int32_t i) const
{
    const auto& side = blocks[i].side;
    return std::count_if(side.begin(), side.end(), [](std::int32_t s) { return s == kSideWall || s == kSideEntered; }) == 3;
}

std::int32_t CRogueMap::CountRoomSides(std::int32_t room) const
{
    std::int32_t closed = 0;
    for (const rogue_block_t& b : blocks)
        if (b.kind == kRoom && b.room == room)
            closed += static_cast<std::int32_t>(std::count_if(b.side.begin(), b.side.end(), [](std::int32_t s) {
                return s == kSideWall || s == kSideEntered;
            }));
    return closed;
}

bool CRogueMap::IsDeadEndRoom(std::int32_t room) const
{
    if (room < 1 || room > static_cast<std::int32_t>(rooms.size()))
        return false;
    const rogue_room_t& r = rooms[room - 1];
    // A w by h room has 2 * (w + h) outer sides, and its inner sides are never counted as closed.
    // A 3 by 2 room has 10, so 9 closed ones leave a single way that is open or undecided.
    return CountRoomSides(room) == 2 * (r.w + r.h) - 1;
}

bool CRogueMap::IsTipBlock(std::int32_t i) const
{
    const rogue_block_t& b = blocks[i];
    if (b.kind == kSolid)
        return false;
    return b.kind == kRoom ? IsDeadEndRoom(b.room) : IsDeadEnd(i);
}

// FindPaths asks about points that may lie off the grid; testing inside() first makes those false
// instead of indexing with them.
bool CRogueMap::IsTip(std::int32_t x, std::int32_t y) const { return inside(x, y) && IsTipBlock(static_cast<std::int32_t>(index(x, y))); }

// Lists chains of solid blocks leading away from (x, y), each exactly depth blocks long, that
// could be opened into a corridor. With to_tip set, a chain counts only if its last block touches
// a tip. depth must be at least 1, because the countdown ends on exactly 0.
std::vector<std::vector<std::int32_t>> CRogueMap::FindPaths(std::int32_t x, std::int32_t y, std::int32_t depth, bool to_tip)
{
    for (rogue_block_t& b : blocks)
        b.mark = 0;
    std::vector<std::vector<std::int32_t>> out;
    std::vector<std::int32_t> chain;
    // Depth is at most 2, so the search nests at most twice.
    auto search = [&](auto& self, std::int32_t at, std::int32_t left) -> void {
        if (blocks[at].mark != 0)
            return;
        blocks[at].mark = 1;
        --left;
        for (const std::int32_t k : kSearchOrder) {
            const std::int32_t n = neighbour(at, k);
            if (n < 0 || blocks[n].kind != kSolid)
                continue;
            chain.push_back(n);
            if (left == 0) {
                const std::int32_t nx = n % columns, ny = n / columns;
                // (px, py) lies at right angles to the step. Arriving at (4, 2) from the west
                // tests (5, 2), (4, 3) and (4, 1), but not the block just left.
                const std::int32_t px = kDy[k] != 0 ? 1 : 0, py = kDx[k] != 0 ? 1 : 0;
                if (!to_tip || IsTip(nx + kDx[k], ny + kDy[k]) || IsTip(nx + px, ny + py) || IsTip(nx - px, ny - py))
                    out.push_back(chain);
            } else {
                self(self, n, left);
            }
            chain.pop_back();
        }
    };
    search(search, static_cast<std::int32_t>(index(x, y)), depth);
    return out;
}

// Gives dead ends a second way out by opening solid blocks. It ends because each change turns at
// least one solid block into a passage and nothing here makes a block solid again.
void CRogueMap::ConnectTips()
{
    const auto count = static_cast<std::int32_t>(blocks.size());
    bool changed = true;
    while (changed) {
        changed = false;
        // An opened block changes the sides around it, so every pass starts from fresh ones. The
        // last pass changes nothing and so leaves sides that match the final blocks, as
        // DecideOneSide needs.
        InitSides();
        for (std::int32_t i = 0; i < count && !changed; ++i) {
            const rogue_block_t& b = blocks[i];
            const bool tip = (b.kind == kPassage && IsDeadEnd(i)) || (b.kind == kRoom && IsDeadEndRoom(b.room));
            if (!tip)
                continue;
            const std::int32_t x = i % columns, y = i / columns;
            // One block that reaches another tip is preferred, then two blocks that do, then any
            // single block. A passage with none of these stays a dead end, while a room is tried
            // again from each of its other blocks.
            auto paths = FindPaths(x, y, 1, true);
            if (paths.empty())
                paths = FindPaths(x, y, 2, true);
            if (paths.empty())
                paths = FindPaths(x, y, 1, false);
            if (paths.empty())
                continue;
            const auto pick = draw() % static_cast<std::int32_t>(paths.size());
            for (const std::int32_t p : paths[pick])
                blocks[p].kind = kPassage;
            changed = true;
        }
    }
}

bool CRogueMap::RoomHasOpenSide(std::int32_t room) const
{
    return std::any_of(blocks.begin(), blocks.end(), [room](const rogue_block_t& b) {
        return b.kind == kRoom && b.room == room &&
               std::find(b.side.begin(), b.side.end(), kSideOpen) != b.side.end();
    });
}

// One pass of the side decisions: false when no side is left undecided.
bool CRogueMap::DecideOneSide()
{
    const auto count = static_cast<std::int32_t>(blocks.size());
    std::int32_t chosen = -1;
    std::int32_t first = -1;
    bool tip = false;
    std::int32_t highest_room = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const rogue_block_t& b = blocks[i];
        bool qualifies = false;
        bool is_tip = false;
        if (b.kind == kRoom) {
            // Room numbers first appear in rising order, so this looks at each room once, at its
            // first block.
            if (b.room <= highest_room)
                continue;
            highest_room = b.room;
            qualifies = RoomHasOpenSide(b.room);
            is_tip = IsDeadEndRoom(b.room);
        } else {
            qualifies = std::find(b.side.begin(), b.side.end(), kSideOpen) != b.side.end();
            is_tip = b.kind != kSolid && IsDeadEnd(i);
        }
        if (!qualifies)
            continue;
        // A tip goes first, since its one remaining side has to open or it would be cut off. With
        // no tip, the first block or room with an undecided side is taken.
        if (is_tip) {
            chosen = i;
            tip = true;
            break;
        }
        if (first < 0)
            first = i;
    }
    if (chosen < 0)
        chosen = first;
    if (chosen < 0)
        return false;

    // For a room, chosen is only its first block, and the undecided side may belong to another.
    // RoomHasOpenSide was true, so the search finds one.
    std::int32_t a = chosen;
    if (blocks[chosen].kind == kRoom) {
        const std::int32_t room = blocks[chosen].room;
        for (a = 0; a < count; ++a) {
            const rogue_block_t& b = blocks[a];
            if (b.kind == kRoom && b.room == room && std::find(b.side.begin(), b.side.end(), kSideOpen) != b.side.end())
                break;
        }
    }
    rogue_block_t& A = blocks[a];
    const auto k = static_cast<std::int32_t>(std::find(A.side.begin(), A.side.end(), kSideOpen) - A.side.begin());
    const std::int32_t bi = neighbour(a, k);
    rogue_block_t& B = blocks[bi];
    const std::int32_t o = opposite(k);
    // Opens the tip's last way. kSideEntered on the far block is passable yet counts as closed, so
    // a passage with two walls, this entered side and one undecided side becomes a tip itself and
    // has to open onwards.
    if (tip) {
        A.side[k] = B.kind;
        B.side[o] = kSideEntered;
        return true;
    }
    // Both faces are walled on trial so that the checks below see the map as it would be without
    // this way; a wall that splits the map is always taken back.
    A.side[k] = kSideWall;
    B.side[o] = kSideWall;
    bool reopen = false;
    if (CountComponents() >= 2) {
        reopen = true;
    } else if (IsTipBlock(a) || IsTipBlock(bi)) {
        const auto v = static_cast<std::uint32_t>(draw());
        // A wall that creates a dead end rarely stays: the remainder and the coin must both be 0,
        // about 1 chance in 4 * count, or 1 in 80 for 20 blocks. Other harmless walls stay half
        // the time.
        reopen = v % (2u * static_cast<std::uint32_t>(count)) != 0 || (draw() & 1) != 0;
    } else {
        reopen = (draw() & 1) != 0;
    }
    if (reopen) {
        // An open side holds the kind of the block it leads to.
        A.side[k] = B.kind;
        B.side[o] = A.kind;
    }
    return true;
}

bool CRogueMap::SetPass()
{
    if (blocks.empty())
        return false;
    ConnectTips();
    // Ends because each call settles one pair of facing sides and none becomes undecided again.
    while (DecideOneSide()) {
    }
    AddShortcuts();
    const bool decided = std::none_of(blocks.begin(), blocks.end(), [](const rogue_block_t& b) {
        return std::find(b.side.begin(), b.side.end(), kSideOpen) != b.side.end();
    });
    return CountComponents() == 1 && decided;
}

// Opens a wall between neighbours when the walk round it is longer than the grid's longer axis. On
// a 6 by 4 grid a walk of 5 steps keeps the wall and one of 7 opens it. Each new way shortens the
// distances measured after it.
void CRogueMap::AddShortcuts()
{
    const std::int32_t longest = std::max(columns, rows);
    for (std::int32_t y = 0; y < rows; ++y) {
        for (std::int32_t x = 0; x < columns; ++x) {
            const auto here = static_cast<std::int32_t>(index(x, y));
            if (x <= columns - 2) {
                const auto east = static_cast<std::int32_t>(index(x + 1, y));
                if (blocks[here].kind != kSolid && blocks[east].kind != kSolid && Distance(here, east) > longest) {
                    blocks[here].side[kEast] = blocks[east].kind;
                    blocks[east].side[kWest] = blocks[here].kind;
                }
            }
            if (y <= rows - 2) {
                const auto south = static_cast<std::int32_t>(index(x, y + 1));
                if (blocks[here].kind != kSolid && blocks[south].kind != kSolid && Distance(here, south) > longest) {
                    blocks[here].side[kSouth] = blocks[south].kind;
                    blocks[south].side[kNorth] = blocks[here].kind;
                }
            }
        }
    }
}

// Steps through passable sides into non-solid blocks, breadth first.
std::int32_t CRogueMap::Distance(std::int32_t from, std::int32_t to)
{
    // INT_MAX means not reached. It serves as the visited test and is also the answer when no
    // route exists or from is solid, which AddShortcuts then treats as longer than any limit.
    for (rogue_block_t& b : blocks)
        b.mark = INT_MAX;
    if (blocks[from].kind == kSolid)
        return blocks[to].mark;
    std::deque<std::int32_t> queue{from};
    blocks[from].mark = 0;
    while (!queue.empty()) {
        const std::int32_t at = queue.front();
        queue.pop_front();
        for (const std::int32_t k : kSearchOrder) {
            const std::int32_t n = neighbour(at, k);
            if (n < 0 || blocks[at].side[k] == kSideWall || blocks[n].kind == kSolid || blocks[n].mark != INT_MAX)
                continue;
            blocks[n].mark = blocks[at].mark + 1;
            queue.push_back(n);
        }
    }
    return blocks[to].mark;
}

// Lays the block grid out in cells and needs the sides that SetPass settled. The min and max sizes
// are for one block in cells, the room_min sizes for a whole room in cells.
bool CRogueMap::SetTip(std::int32_t min_w, std::int32_t min_h, std::int32_t max_w, std::int32_t max_h,
                       std::int32_t room_min_w, std::int32_t room_min_h)
{
    if (columns * rows <= 0 || blocks.size() != static_cast<std::size_t>(columns * rows))
        return false;
    // A block needs 7 cells for a 3-cell room with a margin of 2 on both sides. The same margins
    // cap the room minimum at max - 4, the widest room a single block can hold.
    min_w = std::max(7, min_w);
    min_h = std::max(7, min_h);
    max_w = std::max(max_w, min_w);
    max_h = std::max(max_h, min_h);
    room_min_w = std::min(std::max(3, room_min_w), max_w - 4);
    room_min_h = std::min(std::max(3, room_min_h), max_h - 4);

    std::vector<std::int32_t> colX(columns), colW(columns), rowY(rows), rowH(rows);
    cells_w = 0;
    for (std::int32_t i = 0; i < columns; ++i) {
        colX[i] = cells_w;
        colW[i] = min_w == max_w ? min_w : uniform(min_w, max_w);
        // The extra cell is a lane after each column where corridors change row. Widths 7 and 9
        // put the columns at 0 and 8, the lanes at 7 and 17, and make the grid 18 cells wide.
        cells_w += colW[i] + 1;
    }
    cells_h = 0;
    for (std::int32_t i = 0; i < rows; ++i) {
        rowY[i] = cells_h;
        rowH[i] = min_h == max_h ? min_h : uniform(min_h, max_h);
        cells_h += rowH[i] + 1;
    }
    if (cells_w > kMaxCellsPerAxis || cells_h > kMaxCellsPerAxis)
        return false;
    cells.assign(static_cast<std::size_t>(cells_w * cells_h), floor_cell_t{});
    // Gives the list its length; the loop below replaces each block rectangle with one in cells.
    cell_rooms = rooms;

    // Stays 2 cells clear of both block ends, so a door one cell outside the room still lies in
    // its block. For n = 7 the result is 2, 3 or 4.
    auto inner = [](std::int32_t n) { return uniform(2, n - 3); };
    // Picks a door's place along a wall, inside the block's span and off the room's corners. For a
    // block starting at 8 with size 7 and a room over 10 to 30, offset 0 gives 8, which is raised
    // to 11.
    auto pick = [](std::int32_t start, std::int32_t size, std::int32_t lo, std::int32_t hi) {
        const std::int32_t offset = size == 0 ? 0 : uniform(0, size - 1);
        return clamp_low(clamp_low(start + offset, lo + 1, hi - 1), start + 1, start + size - 1);
    };

    const auto count = static_cast<std::int32_t>(blocks.size());
    std::int32_t highest_room = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        rogue_block_t& b = blocks[i];
        const std::int32_t c = i % columns, r = i / columns;
        if (b.kind == kPassage) {
            const std::int32_t y = rowY[r] + inner(rowH[r]);
            const std::int32_t x = colX[c] + inner(colW[c]);
            // All four doors share one point, so every corridor of a passage block meets there.
            b.door.fill({x, y});
            continue;
        }
        if (b.kind != kRoom || b.room <= highest_room)
            continue;
        highest_room = b.room;
        const rogue_room_t& room = rooms[b.room - 1];
        const std::int32_t c0 = room.x, c1 = room.x + room.w - 1, r0 = room.y, r1 = room.y + room.h - 1;
        std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        int tries = 0;
        do {
            // The cap is needed because some sizes can never fit: if a one-block room must be 8
            // wide and its column was drawn as 7, the widest result is 3.
            if (++tries > kSpanAttempts)
                return false;
            x0 = colX[c0] + inner(colW[c0]);
            x1 = colX[c1] + inner(colW[c1]);
        } while (x1 - x0 + 1 < room_min_w);
        tries = 0;
        do {
            if (++tries > kSpanAttempts)
                return false;
            y0 = rowY[r0] + inner(rowH[r0]);
            y1 = rowY[r1] + inner(rowH[r1]);
        } while (y1 - y0 + 1 < room_min_h);
        cell_rooms[b.room - 1] = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        for (std::int32_t col = c0; col <= c1; ++col)
            blocks[index(col, r0)].door[kNorth] = {pick(colX[col], colW[col], x0, x1), y0 - 1};
        for (std::int32_t col = c0; col <= c1; ++col)
            blocks[index(col, r1)].door[kSouth] = {pick(colX[col], colW[col], x0, x1), y1 + 1};
        for (std::int32_t row = r0; row <= r1; ++row)
            blocks[index(c0, row)].door[kWest] = {x0 - 1, pick(rowY[row], rowH[row], y0, y1)};
        for (std::int32_t row = r0; row <= r1; ++row)
            blocks[index(c1, row)].door[kEast] = {x1 + 1, pick(rowY[row], rowH[row], y0, y1)};
    }

    // Drawing waits for a second pass because a corridor needs the door points of the blocks to
    // the east and south, which come later in the scan. Each block draws only those two
    // directions, so a shared side is handled once.
    highest_room = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const rogue_block_t& A = blocks[i];
        const std::int32_t c = i % columns, r = i / columns;
        if (A.kind == kRoom && A.room > highest_room) {
            highest_room = A.room;
            const rogue_room_t& cr = cell_rooms[A.room - 1];
            FillCells({cr.x, cr.y}, {cr.x + cr.w - 1, cr.y + cr.h - 1}, {i, kCellRoom, A.room, 1});
        }
        const floor_cell_t a{i, kCellPassage, -1, 1};
        auto same_room = [&](const rogue_block_t& other) { return A.kind == kRoom && other.kind == kRoom && other.room == A.room; };
        if (A.side[kEast] != kSideWall && c + 1 < columns && !same_room(blocks[i + 1])) {
            const rogue_block_t& B = blocks[i + 1];
            // Both corridor ends run to the lane and a stretch along it joins them. With doors at
            // (5, 3) and (9, 5) and the lane at 7, the cells are x 5 to 7 on row 3, x 7 to 9 on
            // row 5, and column 7 from row 3 to 5.
            const std::int32_t m = colX[c] + colW[c];
            FillCells(A.door[kEast], {m, A.door[kEast].y}, a);
            FillCells(B.door[kWest], {m, B.door[kWest].y}, {i + 1, kCellPassage, -1, 1});
            FillCells({m, A.door[kEast].y}, {m, B.door[kWest].y}, a);
        }
        if (A.side[kSouth] != kSideWall && r + 1 < rows && !same_room(blocks[i + columns])) {
            const rogue_block_t& C = blocks[i + columns];
            const std::int32_t m = rowY[r] + rowH[r];
            FillCells(A.door[kSouth], {A.door[kSouth].x, m}, a);
            FillCells(C.door[kNorth], {C.door[kNorth].x, m}, {i + columns, kCellPassage, -1, 1});
            FillCells({A.door[kSouth].x, m}, {C.door[kNorth].x, m}, a);
        }
    }
    return true;
}

// Writes the cell into the rectangle spanned by the two corners; nothing lands outside the grid.
void CRogueMap::FillCells(rogue_point_t a, rogue_point_t b, const floor_cell_t& cell)
{
    // The corners may come in any order, as corridors run both ways. A rectangle wholly off the
    // grid ends up with its start past its end, so the loops write nothing.
    const std::int32_t x0 = std::max(0, std::min(a.x, b.x)), x1 = std::min(cells_w - 1, std::max(a.x, b.x));
    const std::int32_t y0 = std::max(0, std::min(a.y, b.y)), y1 = std::min(cells_h - 1, std::max(a.y, b.y));
    for (std::int32_t y = y0; y <= y1; ++y)
        for (std::int32_t x = x0; x <= x1; ++x)
            cells[static_cast<std::size_t>(x + y * cells_w)] = cell;
}

// Makes one room of w by h cells inside a border of default cells: two on the left, right and top,
// three at the bottom. For 10 by 6 that is 14 * 11 = 154 cells, added as 28 + 84 + 42.
void CRogueMap::BuildOpenField(std::int32_t w, std::int32_t h)
{
    w = std::clamp(w, 1, kMaxOpenField);
    h = std::clamp(h, 1, kMaxOpenField);
    const std::int32_t width = w + 4, height = h + 5;
    std::vector<floor_cell_t> made;
    made.reserve(static_cast<std::size_t>(width * height));
    made.insert(made.end(), static_cast<std::size_t>(2 * width), floor_cell_t{});
    for (std::int32_t z = 0; z < h; ++z) {
        made.insert(made.end(), 2, floor_cell_t{});
        made.insert(made.end(), static_cast<std::size_t>(w), floor_cell_t{1, kCellRoom, 1, 1});
        made.insert(made.end(), 2, floor_cell_t{});
    }
    made.insert(made.end(), static_cast<std::size_t>(3 * width), floor_cell_t{});
    // Comes before any member is assigned, so a throw here leaves the old map in place.
    if (made.size() != static_cast<std::size_t>(width * height))
        throw std::domain_error("rouge map error.");
    columns = rows = 1;
    blocks.assign(1, rogue_block_t{kRoom, 1});
    rooms.assign(1, rogue_room_t{0, 0, 1, 1});
    cells_w = width;
    cells_h = height;
    cells = std::move(made);
    // Covers the whole grid, border included, not just the room's own cells.
    cell_rooms.assign(1, rogue_room_t{0, 0, width, height});
}

// Appends to points without clearing it, and the result says whether the list holds anything at
// all. A list that arrives filled therefore gives true even when n is not a valid room number.
bool CRogueMap::CollectRoomEdgePoints(std::int32_t n, std::vector<rogue_point_t>& points) const
{
    if (n < 1 || n > static_cast<std::int32_t>(rooms.size()))
        return !points.empty();
    const rogue_room_t& room = rooms[n - 1];
    if (room.x < 0 || room.y < 0 || room.x + room.w > columns || room.y + room.h > rows)
        return !points.empty();
    // Only outer sides are asked, so ways between blocks of the same room add no points. A corner
    // block is met in both loops, but for different sides.
    for (std::int32_t c = room.x; c < room.x + room.w; ++c) {
        const rogue_block_t& top = block(c, room.y);
        if (is_opening(top.side[kNorth]))
            points.push_back(top.door[kNorth]);
        const rogue_block_t& bottom = block(c, room.y + room.h - 1);
        if (is_opening(bottom.side[kSouth]))
            points.push_back(bottom.door[kSouth]);
    }
    for (std::int32_t r = room.y; r < room.y + room.h; ++r) {
        const rogue_block_t& left = block(room.x, r);
        if (is_opening(left.side[kWest]))
            points.push_back(left.door[kWest]);
        const rogue_block_t& right = block(room.x + room.w - 1, r);
        if (is_opening(right.side[kEast]))
            points.push_back(right.door[kEast]);
    }
    return !points.empty();
}

void CRogueMap::Dump() const
{
    LOG::logstream& log = LOG::get_stream();
    log << u"rogue map (" << columns << u',' << rows << u") blocks, " << static_cast<int>(rooms.size()) << u" rooms";
    log_endl(log);
    for (std::int32_t y = 0; y < rows; ++y) {
        log << u"       ";
        for (std::int32_t x = 0; x < columns; ++x) {
            const rogue_block_t& b = block(x, y);
            // Each block takes a space and at least two characters, so the columns line up while
            // room numbers stay below 100.
            log << u' ';
            if (b.kind == kSolid)
                log << u"##";
            else if (b.kind == kPassage)
                log << u"++";
            else
                log << std::setw(2) << b.room;
        }
        log_endl(log);
    }
}

}  // namespace rothmel::ROGUE
