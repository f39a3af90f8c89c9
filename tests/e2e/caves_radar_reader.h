// The battle radar read back from the window's pixels, as a player reads it: the corner map of
// the floor (5 pixels a cell, its right and bottom edges on the window's), the floor known so
// far, and the markers over it (the hero, the stairs, items, enemies, traps). Cells are counted
// on the window's own lattice of 5 pixels, so the map's place needs no floor size.
#pragma once
#include <array>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_run.h"

namespace e2e {

struct radar_cell_t {
    int column = 0;
    int row = 0;
    bool operator==(const radar_cell_t&) const = default;
};

// One marker: its cell and how many pixels of its colour were seen (the stairs' and the
// warden's discs are larger than an item's or a trap's square).
struct radar_mark_t {
    radar_cell_t cell;
    int pixels = 0;
    double x = 0.0;  // its centre in window pixels
    double y = 0.0;
    int width = 0;  // across its pixels
    int height = 0;
};

struct radar_view_t {
    static constexpr int kCell = 5;
    int columns = 0;
    int rows = 0;
    // Per lattice cell: the floor the map shows known (dark, or blue where the party walked).
    std::vector<bool> floor;
    // The cells the party walked, drawn blue.
    std::vector<bool> walked;
    // A wall the map outlines on the cell's side toward each neighbour, per lattice cell and side
    // (left, up, right, down).
    std::vector<std::array<bool, 4>> outlined;
    std::optional<radar_cell_t> hero;
    std::vector<radar_mark_t> stairs;
    std::vector<radar_mark_t> items;
    std::vector<radar_mark_t> enemies;
    std::vector<radar_mark_t> traps;

    bool inside(radar_cell_t c) const { return c.column >= 0 && c.row >= 0 && c.column < columns && c.row < rows; }
    bool is_walked(radar_cell_t c) const { return inside(c) && walked[static_cast<std::size_t>(c.row * columns + c.column)]; }
    bool is_floor(radar_cell_t c) const { return inside(c) && floor[static_cast<std::size_t>(c.row * columns + c.column)]; }
};

// The radar as the window shows it; no hero when his marker was between blinks (or not drawn).
radar_view_t ReadRadar(const window_pixels_t& pixels);
// Reads the window until the hero's marker shows (it blinks); the last reading when it never did.
radar_view_t ReadRadarWithHero(const std::string& window, std::chrono::milliseconds limit = 3s);
// The window's picture as a PNG file, for a failure's diagnosis; false when it could not be written.
bool SaveWindowPng(const std::string& window, const std::filesystem::path& file);

}  // namespace e2e
