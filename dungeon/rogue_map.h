// The floor generator's map: a coarse grid of blocks (solid, passage, room) with the kind of
// each side, the rooms in blocks, and the fine grid of cells the battles are fought on. All draws
// come from the global xorshift128 engine in a fixed order, so equal seed words repeat a floor.
// The minimap textures that live in the same object are in dungeon/minimap.h.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/device/texture.h"

namespace rothmel {

namespace ROGUE {

enum block_kind_t : std::int32_t { kUnassigned = 0, kSolid = 1, kPassage = 2, kRoom = 3 };
enum side_t : std::int32_t { kWest = 0, kNorth = 1, kEast = 2, kSouth = 3 };

// Side values: 0 undecided, 2/3 kept opening (the other block's kind; 3 also a room's inside),
// 9 wall, 10 kept opening seen from the block it leads into.
inline constexpr std::int32_t kSideOpen = 0;
inline constexpr std::int32_t kSideWall = 9;
inline constexpr std::int32_t kSideEntered = 10;

struct rogue_point_t {
    std::int32_t x = -1;
    std::int32_t y = -1;
    bool operator==(const rogue_point_t&) const = default;
};

struct rogue_block_t {
    std::int32_t kind = kUnassigned;
    std::int32_t room = 0;  // 1-based room number of a room block, -1 for none
    std::int32_t mark = 0;  // scratch of the searches
    std::array<std::int32_t, 4> side{};  // west, north, east, south
    std::array<rogue_point_t, 4> door{};  // where a connection leaves through each side
    bool operator==(const rogue_block_t&) const = default;
};
static_assert(sizeof(rogue_block_t) == 60);

struct rogue_room_t {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const rogue_room_t&) const = default;
};

enum cell_kind_t : std::int32_t { kCellWall = 1, kCellPassage = 2, kCellRoom = 3 };

#pragma pack(push, 1)
struct floor_cell_t {
    std::int32_t block = -1;
    std::int32_t kind = kCellWall;
    std::int32_t room = 0;  // room number of a room cell, -1 for a passage, 0 for a wall
    std::uint8_t flags = 0;  // 1: made by the generator (room or passage)
    std::int32_t marks = 0;  // minimap marks
    std::int32_t state[2] = {0, 0};
    bool operator==(const floor_cell_t&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(floor_cell_t) == 25);

// Largest sizes the generator accepts; a saved or tabled size beyond them is refused.
inline constexpr std::int32_t kMaxBlocksPerAxis = 32;
inline constexpr std::int32_t kMaxCellsPerAxis = 1024;
inline constexpr std::int32_t kMaxOpenField = 256;
// Room placement starts over at most this often before the layout counts as impossible.
inline constexpr int kSplitAttempts = 10000;
// Redraws of a room's cell span, and join scans, allowed before the step fails.
inline constexpr int kSpanAttempts = 100000;

class CRogueMap {
public:
    CRogueMap() = default;
    CRogueMap(const CRogueMap&) = delete;
    CRogueMap& operator=(const CRogueMap&) = delete;
    ~CRogueMap();

    bool SplitRect(std::int32_t rooms_min, std::int32_t rooms_max, std::int32_t w, std::int32_t h,
                   std::int32_t room_min_w, std::int32_t room_min_h, std::int32_t room_max_w,
                   std::int32_t room_max_h);
    bool SetPass();
    bool SetTip(std::int32_t block_min_w, std::int32_t block_min_h, std::int32_t block_max_w,
                std::int32_t block_max_h, std::int32_t room_cells_min_w, std::int32_t room_cells_min_h);
    // One room of w x h cells inside a wall margin; sizes are clamped to 1..kMaxOpenField.
    void BuildOpenField(std::int32_t w, std::int32_t h);
    // The block grid on the debug log.
    void Dump() const;
    // Appends the points recorded on the opening sides of room n's outline; true when the list
    // is not empty afterwards.
    bool CollectRoomEdgePoints(std::int32_t n, std::vector<rogue_point_t>& points) const;

    std::int32_t CountComponents();

    const rogue_block_t& block(std::int32_t x, std::int32_t y) const { return blocks[index(x, y)]; }

    // Minimap (dungeon/minimap.cpp).
    bool InitMinimap(std::int32_t cell_size, bool with_mask);
    void ReleaseMinimap();
    void RedrawMask();
    void RevealRect(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    bool RoomBounds(std::int32_t n, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1, std::int32_t& y1) const;
    void DrawMinimap(bool centre, float size);
    void WriteBlob(std::vector<std::uint8_t>& out) const;

    D3DTexture* picture = nullptr;
    D3DTexture* mask = nullptr;
    std::int32_t cell_size = 0;
    bool has_mask = false;
    bool centred = false;
    float draw_scale = 0.0f;
    float draw_width = 0.0f;
    float draw_height = 0.0f;

    std::int32_t columns = 0;
    std::int32_t rows = 0;
    std::vector<rogue_block_t> blocks;
    std::vector<rogue_room_t> rooms;
    std::int32_t cells_w = 0;
    std::int32_t cells_h = 0;
    std::vector<floor_cell_t> cells;
    std::vector<rogue_room_t> cell_rooms;

private:
    std::size_t index(std::int32_t x, std::int32_t y) const { return static_cast<std::size_t>(x + y * columns); }
    bool inside(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < columns && y < rows; }
    // The neighbour through side k, or -1 outside the map.
    std::int32_t neighbour(std::int32_t i, std::int32_t k) const;

    bool PlaceRooms(std::int32_t rooms_max, std::int32_t room_min_w, std::int32_t room_min_h,
                    std::int32_t room_max_w, std::int32_t room_max_h);
    void OpenRoom(std::int32_t x, std::int32_t y, std::int32_t room_min_w, std::int32_t room_min_h,
                  std::int32_t room_max_w, std::int32_t room_max_h);
    bool JoinComponents();
    void InitSides();
    bool IsDeadEnd(std::int32_t i) const;
    std::int32_t CountRoomSides(std::int32_t room) const;
    bool IsDeadEndRoom(std::int32_t room) const;
    bool IsTipBlock(std::int32_t i) const;
    bool IsTip(std::int32_t x, std::int32_t y) const;
    std::vector<std::vector<std::int32_t>> FindPaths(std::int32_t x, std::int32_t y, std::int32_t depth, bool to_tip);
    void ConnectTips();
    bool RoomHasOpenSide(std::int32_t room) const;
    bool DecideOneSide();
    void AddShortcuts();
    std::int32_t Distance(std::int32_t from, std::int32_t to);
    void FillCells(rogue_point_t a, rogue_point_t b, const floor_cell_t& cell);
    template <class Paint>
    void PaintSeen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, Paint&& paint) const;
};

}  // namespace ROGUE

}  // namespace rothmel
