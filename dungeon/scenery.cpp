/*
 * Dresses a generated floor with models. The field path yields a folder, a model name and a table
 * record; a builder then probes which model files exist, picks a shape for each inner cell from
 * its neighbours, and adds a rock border and water around them. Variants are drawn from one local
 * engine, so the order in which cells are visited is part of the result. A model that fails to
 * load does not stop the work: it turns the final result false and the rest is still placed.
 */
#include "dungeon/scenery.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "base/basic_string.h"
#include "base/file_names.h"
#include "base/log_stream.h"
#include "zentlib/data/log_lines.h"
#include "zentlib/data/tables.h"

namespace rothmel::stratum {

namespace {

constexpr std::int32_t kModelKind = 21;
constexpr std::int32_t kShapes = 15;
constexpr std::int32_t kFloorShape = 5;
constexpr std::int32_t kSolidShape = 14;
constexpr std::size_t kNameBytes = sizeof(fieldinf_t{}.name);

// A name may fill its whole array without a terminator, so the length is bounded by the array
// size.
std::string_view record_name(const fieldinf_t& r) { return {r.name, strnlen(r.name, kNameBytes)}; }

// Gives the order that btField must be sorted in for the binary search: upper-cased byte by byte,
// with a prefix before the longer name. The cast to unsigned char keeps bytes from 0x80 up within
// what toupper accepts.
int compare_ignoring_case(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::toupper(static_cast<unsigned char>(a[i])), cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Shared by the lookup that fills it and the reset that empties it.
std::optional<fieldinf_t>& kept_default_fieldinf()
{
    static std::optional<fieldinf_t> kept;
    return kept;
}

fieldinf_t default_fieldinf()
{
    std::optional<fieldinf_t>& kept = kept_default_fieldinf();
    if (kept)
        return *kept;
    // Zeroed first, so a table without an empty name yields a record of zeros. That outcome is
    // kept as well, and the table is not scanned again until the kept record is dropped.
    fieldinf_t found;
    std::memset(&found, 0, sizeof found);
    for (const fieldinf_t& r : tables::btField)
        if (record_name(r).empty()) {
            found = r;
            break;
        }
    kept = found;
    return found;
}

std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

struct margins_t {
    std::int32_t left, top, right, bottom;
};

// Border widths in cells. Flag 0x10 is tested first and wins when 0x04 is set too.
margins_t border_margins(std::uint32_t flags)
{
    if (flags & 0x10)
        return {7, 8, 7, 1};
    if (flags & 0x04)
        return {6, 7, 6, 1};
    return {6, 5, 6, 2};
}

// Directions of the neighbourhood tests.
enum dir_t { N, NE, E, SE, S, SW, W, NW };
// Indexed by dir_t, so both must keep the same clockwise order from north. North is z - 1: rows
// grow southwards.
constexpr horizontal_t kAround[8] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Serves one build: the engine, the last variants and the result carry over from cell to cell. The
// result starts true and is only ever turned false.
class scenery_builder_t {
public:
    scenery_builder_t(floor_t& floor, field_scene_t& scene, const seed_words_t& seeds, std::int32_t mode,
                      std::u16string folder, std::u16string name)
        : floor_(floor), scene_(scene), engine_(seeds), mode_(mode), folder_(std::move(folder)), name_(std::move(name))
    {
    }

    bool build(std::uint32_t flags);

private:
    // folder\name_<part><number><letter> as a model file path.
    std::u16string model_path(const char* part, std::int32_t number, char letter) const
    {
        // Shape 5 with letter a gives "_05a", and passage piece 3 with letter b gives "_bg03b".
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "_%s%02d%c", part, number, letter);
        const std::u16string file = folder_ + u"\\" + name_ + widen(suffix);
        return CreateFileName(kModelKind, file.c_str());
    }
    std::u16string cell_model(std::int32_t shape, char letter) const { return model_path("", shape, letter); }
    std::u16string passage_piece(std::int32_t piece, char letter) const { return model_path("bg", piece, letter); }

    void count_variants();
    bool floor_at(std::int32_t x, std::int32_t z, dir_t d) const;
    bool passage_at(std::int32_t x, std::int32_t z, dir_t d) const;
    std::int32_t wall_shape(std::int32_t x, std::int32_t z) const;
    std::int32_t wall_shape_by_passages(std::int32_t x, std::int32_t z) const;
    std::pair<std::int32_t, char> passage_shape(std::int32_t x, std::int32_t z) const;
    std::int32_t choose_variant(std::int32_t shape);
    void place_cell(std::int32_t x, std::int32_t z);
    bool try_place(const std::u16string& path, std::int32_t x, std::int32_t z);
    void place(const std::u16string& path, std::int32_t x, std::int32_t z);
    void place_border(const margins_t& m);
    void place_water(const margins_t& m);

    floor_t& floor_;
    field_scene_t& scene_;
    seeded_engine_t engine_;
    std::int32_t mode_;
    std::u16string folder_;
    std::u16string name_;
    std::array<std::int32_t, kShapes> variants_{};
    std::array<std::int32_t, kShapes> last_variant_{};
    bool pieces_ = false;
    bool shaped_pieces_ = false;
    bool water_ = false;
    bool result_ = true;
};

// Must run before any placing, since the counts decide which shapes and pieces can be used.
// Letters are probed from a up to the first gap: with files a, b and d the count is 2 and d is
// never chosen.
void scenery_builder_t::count_variants()
{
    for (std::int32_t s = 0; s < kShapes; ++s) {
        std::int32_t n = 0;
        while (n < 26 && scene_.file_exists(cell_model(s, static_cast<char>('a' + n))))
            ++n;
        variants_[static_cast<std::size_t>(s)] = n;
    }
    pieces_ = scene_.file_exists(passage_piece(5, 'a'));
    // Piece 1a stands for the whole shaped set; the other pieces are not probed, and place_cell
    // copes with one that fails to load.
    shaped_pieces_ = scene_.file_exists(passage_piece(1, 'a'));
    water_ = scene_.file_exists(model_path("water", 1, 'a'));
}

// A neighbour off the grid counts as no floor, so cells at the edge need no special case.
bool scenery_builder_t::floor_at(std::int32_t x, std::int32_t z, dir_t d) const
{
    const grid_no n = to_grid_no(x + kAround[d].x, z + kAround[d].z);
    return n != -1 && floor_.cell(n).flags != 0;
}

bool scenery_builder_t::passage_at(std::int32_t x, std::int32_t z, dir_t d) const
{
    const grid_no n = to_grid_no(x + kAround[d].x, z + kAround[d].z);
    if (n == -1)
        return false;
    const floor_cell_t& c = floor_.cell(n);
    // Passage cells carry room -1, so the test is for a non-wall cell without a positive room
    // number.
    return c.kind != ROGUE::kCellWall && c.room <= 0;
}

// Picks the shape by the sides on which the wall touches floor. Diagonals count only when no
// straight side does, and the first one found wins. Floor to the south alone gives 2, south and
// east give 10. Floor on two opposite sides, or on three or four, has no shape of its own and
// gives the solid one.
std::int32_t scenery_builder_t::wall_shape(std::int32_t x, std::int32_t z) const
{
    const bool n = floor_at(x, z, N), e = floor_at(x, z, E), s = floor_at(x, z, S), w = floor_at(x, z, W);
    const int orthogonal = n + e + s + w;
    if (orthogonal == 0) {
        if (floor_at(x, z, SE))
            return 1;
        if (floor_at(x, z, SW))
            return 3;
        if (floor_at(x, z, NE))
            return 7;
        return floor_at(x, z, NW) ? 9 : kSolidShape;
    }
    if (orthogonal == 1)
        return s ? 2 : e ? 4 : w ? 6 : 8;
    if (orthogonal == 2) {
        if (s && e)
            return 10;
        if (s && w)
            return 11;
        if (n && e)
            return 12;
        if (n && w)
            return 13;
    }
    return kSolidShape;
}

// Used when passage pieces exist. A wall with no passage among its eight neighbours keeps its
// normal shape. Otherwise it becomes solid, unless it faces floor beside a passage mouth. Example:
// room floor to the west and southwest with a passage to the south gives 6, a plain wall facing
// west, where wall_shape would give the corner 11.
std::int32_t scenery_builder_t::wall_shape_by_passages(std::int32_t x, std::int32_t z) const
{
    bool near_passage = false;
    for (int d = 0; d < 8; ++d)
        near_passage = near_passage || passage_at(x, z, static_cast<dir_t>(d));
    if (!near_passage)
        return wall_shape(x, z);
    auto F = [&](dir_t d) { return floor_at(x, z, d); };
    auto P = [&](dir_t d) { return passage_at(x, z, d); };
    // A wall that ends where a passage enters a room or a passage turns.
    auto end_at = [&](dir_t side, dir_t diagonal) { return F(side) && F(diagonal) && P(side) && !P(diagonal); };
    if (F(W) && (end_at(S, SW) || end_at(N, NW)))
        return 6;
    if (F(E) && (end_at(S, SE) || end_at(N, NE)))
        return 4;
    if (F(N) && (end_at(E, NE) || end_at(W, NW)))
        return 8;
    if (F(S) && (end_at(E, SE) || end_at(W, SW)))
        return 2;
    return kSolidShape;
}

std::pair<std::int32_t, char> scenery_builder_t::passage_shape(std::int32_t x, std::int32_t z) const
{
    if (!shaped_pieces_)
        return {5, 'a'};
    const bool n = floor_at(x, z, N), e = floor_at(x, z, E), s = floor_at(x, z, S), w = floor_at(x, z, W);
    const bool pn = passage_at(x, z, N), pe = passage_at(x, z, E), ps = passage_at(x, z, S), pw = passage_at(x, z, W);
    // North is 8, east 4, south 2 and west 1. East and south make 6, the corner 3a. Dead ends,
    // full crossings and isolated cells reach the default.
    const int mask = n << 3 | e << 2 | s << 1 | w;
    switch (mask) {
    case 0b1010:
        // The letter tells which end of a straight piece meets other floor: a passage to the north
        // and room floor to the south give c, the reverse b, and the same on both ends a.
        return {2, pn && !ps ? 'c' : ps && !pn ? 'b' : 'a'};
    case 0b0101:
        return {1, pw && !pe ? 'c' : pe && !pw ? 'b' : 'a'};
    case 0b0110:
        return {3, 'a'};
    case 0b0011:
        return {3, 'b'};
    case 0b1100:
        return {3, 'c'};
    case 0b1001:
        return {3, 'd'};
    case 0b1011:
        return {4, 'a'};
    case 0b1110:
        return {4, 'b'};
    case 0b0111:
        return {4, 'c'};
    case 0b1101:
        return {4, 'd'};
    default:
        return {5, 'a'};
    }
}

// Returns a zero-based variant, added to the letter a by the callers. They make sure the shape has
// at least one variant. The number of draws depends on mode and count, so a change here shifts all
// later choices.
std::int32_t scenery_builder_t::choose_variant(std::int32_t shape)
{
    const auto n = static_cast<std::uint32_t>(variants_[static_cast<std::size_t>(shape)]);
    if (mode_ == 0)
        return static_cast<std::int32_t>(random_index(engine_, n));
    if (mode_ == 1) {
        std::int32_t& last = last_variant_[static_cast<std::size_t>(shape)];
        auto v = static_cast<std::int32_t>(random_index(engine_, n));
        // At most three redraws, so a repeat stays possible. The remembered variant starts at 0,
        // which means the first cell of a shape already tends away from variant a.
        for (int again = 0; n >= 2 && again < 3 && v == last; ++again)
            v = static_cast<std::int32_t>(random_index(engine_, n));
        last = v;
        return v;
    }
    if (n <= 1)
        return 0;
    // Both words are drawn for one 64-bit fraction, the second being the high half. About half the
    // cells get variant 0 and the others share the rest; with two variants no further draw is
    // needed.
    const std::uint32_t a = engine_();
    const std::uint32_t b = engine_();
    const double u = (static_cast<double>(a) + static_cast<double>(b) * 4294967296.0) / 18446744073709551616.0;
    if (u < 0.5)
        return 0;
    return n == 2 ? 1 : 1 + static_cast<std::int32_t>(random_index(engine_, n - 1));
}

// Cells are 5 units wide and the map is centred on the origin, with z flipped so that north lies
// at positive z. On a 20 by 20 floor, column 10 lands at x = 0 and row 9 at z = 0. A failure is
// only returned, which lets place_cell try another model.
bool scenery_builder_t::try_place(const std::u16string& path, std::int32_t x, std::int32_t z)
{
    const float w = static_cast<float>(floor_.width()), h = static_cast<float>(floor_.height());
    D3DXMATRIX placement;
    D3DXMatrixTranslation(&placement, (static_cast<float>(x) - w * 0.5f) * 5.0f, -0.05f,
                          ((h * 0.5f - 1.0f) - static_cast<float>(z)) * 5.0f);
    return scene_.place_model(path, placement);
}

void scenery_builder_t::place(const std::u16string& path, std::int32_t x, std::int32_t z)
{
    if (!try_place(path, x, z))
        result_ = false;
}

void scenery_builder_t::place_cell(std::int32_t x, std::int32_t z)
{
    const floor_cell_t& c = floor_.cell(to_grid_no(x, z));
    const bool is_floor = c.flags != 0;
    const bool passage = c.kind != ROGUE::kCellWall && c.room <= 0;
    if (is_floor && passage && pieces_) {
        const auto [piece, letter] = passage_shape(x, z);
        // The plain piece 5a replaces a piece that cannot be placed, but the build still reports
        // false.
        if (!try_place(passage_piece(piece, letter), x, z)) {
            result_ = false;
            try_place(passage_piece(5, 'a'), x, z);
        }
        return;
    }
    std::int32_t shape = kFloorShape;
    if (!is_floor)
        shape = pieces_ ? wall_shape_by_passages(x, z) : wall_shape(x, z);
    // A shape without models, floor included, falls back to solid rock. If that is missing too,
    // the cell stays empty and the build reports false.
    if (variants_[static_cast<std::size_t>(shape)] == 0)
        shape = kSolidShape;
    if (variants_[kSolidShape] == 0 && shape == kSolidShape) {
        result_ = false;
        return;
    }
    place(cell_model(shape, static_cast<char>('a' + choose_variant(shape))), x, z);
}

void scenery_builder_t::place_border(const margins_t& m)
{
    const std::int32_t W = floor_.width(), H = floor_.height();
    // Ranges are half open, and each cell draws its own variant, so the order of bands and loops
    // affects the outcome. The margins include the map's outer ring: a left margin of 6 starts at
    // column -5 and ends at column 0.
    auto band = [&](std::int32_t x0, std::int32_t x1, std::int32_t z0, std::int32_t z1) {
        for (std::int32_t z = z0; z < z1; ++z)
            for (std::int32_t x = x0; x < x1; ++x)
                place(cell_model(kSolidShape, static_cast<char>('a' + choose_variant(kSolidShape))), x, z);
    };
    band(1 - m.left, W - 1 + m.right, 1 - m.top, 1);
    band(1 - m.left, W - 1 + m.right, H - 1, H - 1 + m.bottom);
    band(1 - m.left, 1, 2 - m.top, H - 2 + m.bottom);
    band(W - 1, W - 1 + m.right, 2 - m.top, H - 2 + m.bottom);
}

void scenery_builder_t::place_water(const margins_t& m)
{
    const std::int32_t ext_x = floor_.width() + m.left + m.right;
    const std::int32_t ext_z = floor_.height() + m.top + m.bottom;
    const std::u16string path = model_path("water", 1, 'a');
    // A water model is spaced 6 cells, or 30 units, from the next, and the division rounds up. A
    // width of 20 with margins of 6 and 6 is 32 cells and takes 6 models.
    for (std::int32_t j = 0; j < (ext_z + 5) / 6; ++j) {
        for (std::int32_t i = 0; i < (ext_x + 5) / 6; ++i) {
            D3DXMATRIX placement;
            D3DXMatrixTranslation(&placement, (static_cast<float>(i * 6) - static_cast<float>(ext_x) * 0.5f) * 5.0f, 0.0f,
                                  (static_cast<float>(j * 6) - (static_cast<float>(ext_z) * 0.5f - 1.0f)) * -5.0f);
            // The call stands first so that a tile is still placed after an earlier failure; the
            // other way round, && would skip it.
            result_ = scene_.place_model(path, placement) && result_;
        }
    }
}

bool scenery_builder_t::build(std::uint32_t flags)
{
    if (!scene_.load_settings(CreateFileName(kModelKind, (folder_ + u"\\" + name_ + u"_env.txt").c_str()))) {
        // The angle is 40 degrees and the field of view 25. Missing settings make the result
        // false, yet the models are still placed.
        scene_.use_default_settings(0.6981317f, 70.0f, 0.43633232f);
        result_ = false;
    }
    count_variants();
    // Without any cell model, passage pieces, border and water are left out as well.
    if (std::all_of(variants_.begin(), variants_.end(), [](std::int32_t n) { return n == 0; }))
        return result_;
    // The outer ring of cells is skipped here because the border covers it.
    for (std::int32_t z = 1; z <= floor_.height() - 2; ++z)
        for (std::int32_t x = 1; x <= floor_.width() - 2; ++x)
            place_cell(x, z);
    const margins_t margins = border_margins(flags);
    if (variants_[kSolidShape] > 0)
        place_border(margins);
    if (water_)
        place_water(margins);
    return result_;
}

}  // namespace

void forget_default_fieldinf() { kept_default_fieldinf().reset(); }

fieldinf_t find_fieldinf(std::string_view path)
{
    // A longer path cannot equal any record name, so the search is spared.
    if (path.empty() || path.size() > kNameBytes)
        return default_fieldinf();
    basic_string_t<char> upper(path);
    upper.to_upper();
    const std::string_view key = upper.view();
    const fieldinf_t* first = tables::btField.begin();
    const fieldinf_t* last = tables::btField.end();
    const fieldinf_t* found = std::lower_bound(first, last, key, [](const fieldinf_t& r, std::string_view k) {
        return compare_ignoring_case(record_name(r), k) < 0;
    });
    if (found == last || compare_ignoring_case(record_name(*found), key) != 0)
        return default_fieldinf();
    fieldinf_t record = *found;
    // One NaN is enough to take both values from the default record. The change is made on a copy,
    // so the table stays as loaded.
    if (std::isnan(record.pair[0]) || std::isnan(record.pair[1])) {
        const fieldinf_t fallback = default_fieldinf();
        std::memcpy(record.pair, fallback.pair, sizeof record.pair);
    }
    return record;
}

std::string make_path_string(std::string_view path)
{
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos)
        return std::string(path);
    std::string_view folder = path.substr(0, slash);
    // Drops repeated separators before the name, so a doubled backslash there still finds the
    // record. Those further to the left are kept.
    while (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    return std::string(folder) + "\\" + std::string(path.substr(slash + 1));
}

}  // namespace rothmel::stratum

namespace rothmel::stratum {

bool floor_t::build_scenery(field_scene_t& scene, const seed_words_t& seeds, std::int32_t mode, std::string_view path)
{
    // Every model and settings file is named under the path: one line for a path that leaves
    // the data folders, rather than one refusal per file.
    if (!IsConfinedName(widen(path))) {
        LOG::logstream& log = LOG::get_stream();
        log << u"scenery: the field path \"" << widen(path) << u"\" leaves the data folders; no scenery is placed";
        log_endl(log);
        return false;
    }
    const std::size_t slash = path.rfind('\\');
    // Trims the folder the same way as make_path_string, so the model files and the table record
    // come from the same path.
    std::string_view folder = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    while (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Set before the build, because its flags choose the border margins. A refused path returns
    // earlier and leaves the previous record in place.
    field_ = find_fieldinf(make_path_string(path));
    scenery_builder_t builder(*this, scene, seeds, mode, widen(folder), widen(name));
    return builder.build(field_.flags);
}

}  // namespace rothmel::stratum
