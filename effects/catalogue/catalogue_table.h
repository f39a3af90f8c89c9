// The catalogue's table: numbers 1 to 731, each with the entry that plays it. Entries live in
// files by number range, each listing its rows; numbers that share an entry list it twice.
#pragma once
#include <cstdint>
#include <span>

#include "effects/framework/effect_request.h"
#include "effects/framework/effect_task.h"

using CatalogueEntry = CEffect* (*)(const EffectRequest& request);

struct catalogue_row_t {
    std::int32_t number;
    CatalogueEntry entry;
};

inline constexpr std::int32_t kCatalogueSize = 731;

// The entry of a number: the fallback outside 1..731 and for the numbers without an entry.
CatalogueEntry CatalogueEntryFor(std::int32_t number);
// A short puff of smoke at the request's place, owned by the task table; nothing is reported.
CEffect* FallbackEntry(const EffectRequest& request);

// The rows of each range.
std::span<const catalogue_row_t> Rows1To95();
std::span<const catalogue_row_t> Rows96To190();
std::span<const catalogue_row_t> Rows191To285();
std::span<const catalogue_row_t> Rows286To380();
std::span<const catalogue_row_t> Rows381To470();
std::span<const catalogue_row_t> Rows471To560();
std::span<const catalogue_row_t> Rows561To650();
std::span<const catalogue_row_t> Rows651To731();
std::span<const catalogue_row_t> PopupRows();
