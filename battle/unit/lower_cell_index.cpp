/*
 * Answers which floor objects lie on a cell, rectangle or cell list by binary search in one vector
 * sorted by cell. Adding or moving an object only raises a version number; the next query by cell
 * sees the difference, recomputes the cells and sorts once for the whole batch. Single-cell
 * queries run the predicate straight on the index, while the collecting queries first copy the
 * objects out. objects_where and find scan the entries and need no sorting.
 */
#include "battle/unit/lower_cell_index.h"

#include <algorithm>

namespace rothmel::battle::unit {

namespace {

bool cell_less(const lower_cell_index_t::entry_t& a, const lower_cell_index_t::entry_t& b)
{
    return stratum::unsigned_less(a.cell, b.cell);
}

// The cells of a rectangle on the current floor, row by row; cells off the floor are left out.
std::vector<stratum::grid_no> rect_cells(const stratum::both_edge_t& rect)
{
    std::vector<stratum::grid_no> cells;
    for (std::int32_t z = rect.lo.z; z < rect.hi.z; ++z)
        for (std::int32_t x = rect.lo.x; x < rect.hi.x; ++x)
            if (const stratum::grid_no cell = stratum::to_grid_no(x, z); cell != -1)
                cells.push_back(cell);
    return cells;
}

bool single_cell(const stratum::both_edge_t& rect) { return rect.hi.x == rect.lo.x + 1 && rect.hi.z == rect.lo.z + 1; }

}  // namespace

void lower_cell_index_t::bump()
{
    // Skips 0 when the counter wraps: a never sorted index has sorted_version_ 0 and would
    // otherwise pass for sorted.
    if (++version_ == 0)
        version_ = 1;
}

bool lower_cell_index_t::add(const lower_ptr& object)
{
    // Null is refused here because the queries dereference the stored pointers unchecked.
    if (!object)
        return false;
    entries_.push_back({stratum::to_grid_no(object->position()), object});
    bump();
    return true;
}

void lower_cell_index_t::touch() { bump(); }

void lower_cell_index_t::resort()
{
    if (sorted_version_ == version_)
        return;
    sorted_version_ = version_;
    // Every cell is computed anew, since a moved object changes its position without telling its
    // entry.
    for (entry_t& entry : entries_)
        entry.cell = stratum::to_grid_no(entry.object->position());
    // Objects on one cell keep the order they were added in.
    std::stable_sort(entries_.begin(), entries_.end(), cell_less);
}

void lower_cell_index_t::erase_entries_with_key(serial_t serial)
{
    // Removal keeps the order of the rest, so no version change is needed.
    std::erase_if(entries_, [&](const entry_t& entry) { return entry.object->serial == serial; });
}

std::pair<lower_cell_index_t::iterator, lower_cell_index_t::iterator> lower_cell_index_t::equal_range(
    stratum::grid_no cell)
{
    // Searches the order as it stands, so resort() must have run since the last add or move. The
    // probe needs no object because only cells are compared; the iterators last until the entries
    // change.
    return std::equal_range(entries_.cbegin(), entries_.cend(), entry_t{cell, nullptr}, cell_less);
}

bool lower_cell_index_t::any_at(stratum::grid_no cell, const lower_predicate_t& predicate)
{
    resort();
    const auto [first, last] = equal_range(cell);
    // The predicate runs while iterators into the index are held, so it must not add or erase
    // objects.
    return std::any_of(first, last, [&](const entry_t& entry) { return predicate(*entry.object); });
}

bool lower_cell_index_t::occupied(const stratum::both_edge_t& rect)
{
    resort();
    for (const stratum::grid_no cell : rect_cells(rect)) {
        const auto [first, last] = equal_range(cell);
        if (first != last)
            return true;
    }
    return false;
}

bool lower_cell_index_t::any_in_rect(const stratum::both_edge_t& rect, const lower_predicate_t& predicate)
{
    resort();
    for (const stratum::grid_no cell : rect_cells(rect))
        if (any_at(cell, predicate))
            return true;
    return false;
}

bool lower_cell_index_t::any_in_area(const stratum::both_edge_t& rect, const lower_predicate_t& predicate)
{
    // One cell skips the collecting step, and its objects are then tried in index order instead of
    // by serial.
    if (single_cell(rect))
        return any_at(stratum::to_grid_no(rect.lo), predicate);
    const std::vector<lower_ptr> objects = objects_in_rect(rect);
    return std::any_of(objects.begin(), objects.end(), [&](const lower_ptr& object) { return predicate(*object); });
}

bool lower_cell_index_t::any_on_cells(const std::vector<stratum::grid_no>& cells, const lower_predicate_t& predicate)
{
    if (cells.size() == 1)
        return any_at(cells.front(), predicate);
    const std::vector<lower_ptr> objects = objects_on_cells(cells);
    return std::any_of(objects.begin(), objects.end(), [&](const lower_ptr& object) { return predicate(*object); });
}

std::vector<lower_ptr> lower_cell_index_t::objects_in_rect(const stratum::both_edge_t& rect)
{
    return objects_on_cells(rect_cells(rect));
}

std::vector<lower_ptr> lower_cell_index_t::objects_on_cells(const std::vector<stratum::grid_no>& cells)
{
    resort();
    std::vector<lower_ptr> objects;
    objects.reserve(cells.size());
    for (const stratum::grid_no cell : cells) {
        // Objects off the floor carry cell -1 too, so without this check a -1 in the list would
        // match them.
        if (cell == -1)
            continue;
        const auto [first, last] = equal_range(cell);
        for (auto it = first; it != last; ++it)
            objects.push_back(it->object);
    }
    // Each object once, in serial order: the same on every run, unlike addresses.
    std::sort(objects.begin(), objects.end(), [](const lower_ptr& a, const lower_ptr& b) { return a->serial < b->serial; });
    // Sorting has put repeats side by side, as from a cell listed twice, which is what unique
    // needs.
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
    return objects;
}

std::vector<lower_ptr> lower_cell_index_t::objects_where(const lower_predicate_t& predicate) const
{
    std::vector<lower_ptr> objects;
    for (const entry_t& entry : entries_)
        if (predicate(*entry.object))
            objects.push_back(entry.object);
    return objects;
}

lower_ptr lower_cell_index_t::find(serial_t serial) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const entry_t& entry) { return entry.object->serial == serial; });
    return found != entries_.end() ? found->object : nullptr;
}

}  // namespace rothmel::battle::unit
