#include "effects/catalogue/catalogue_table.h"

#include <array>
#include <bitset>

#include "base/debug_log.h"
#include "effects/catalogue/fallback_smoke.h"

namespace {

// Numbers that have no entry of their own by design.
constexpr std::array<std::int32_t, 3> kUnassigned = {106, 108, 109};

// A number whose range is not written yet: said once per number, then the fallback.
CEffect* UnwrittenEntry(const EffectRequest& request)
{
    static std::bitset<kCatalogueSize + 1> logged;
    if (!logged.test(static_cast<std::size_t>(request.number))) {
        logged.set(static_cast<std::size_t>(request.number));
        DebugPrintf("effect %d: no entry yet; plays the fallback smoke", request.number);
    }
    return FallbackEntry(request);
}

using catalogue_t = std::array<CatalogueEntry, kCatalogueSize + 1>;

catalogue_t BuildCatalogue()
{
    catalogue_t table;
    table.fill(UnwrittenEntry);
    table[0] = FallbackEntry;
    for (const std::int32_t number : kUnassigned) table[static_cast<std::size_t>(number)] = FallbackEntry;
    for (const std::span<const catalogue_row_t> rows :
         {Rows1To95(), Rows96To190(), Rows191To285(), Rows286To380(), Rows381To470(), Rows471To560(), Rows561To650(),
          Rows651To731(), PopupRows()})
        for (const catalogue_row_t& row : rows) table[static_cast<std::size_t>(row.number)] = row.entry;
    return table;
}

}  // namespace

CatalogueEntry CatalogueEntryFor(std::int32_t number)
{
    static const catalogue_t table = BuildCatalogue();
    if (number < 1 || number > kCatalogueSize) return FallbackEntry;
    return table[static_cast<std::size_t>(number)];
}

CEffect* FallbackEntry(const EffectRequest& request)
{
    // The table owns the puff: it ends by itself, so nothing is reported.
    new CFallbackSmoke(request.position, request.scale);
    return nullptr;
}
