/*
 * Hands the layers below the battle a set of functions for reading battle texts. Each of them goes
 * through the indexed lookup, which loads the table on demand, so installing them reads no file.
 */
#include "battle/text/battle_text_links.h"

#include "battle/text/battle_texts.h"
#include "presentation/hud/hud_services.h"
#include "zentlib/data/id_names.h"

namespace rothmel::battle {

namespace {

const char16_t* indexed_text(std::int32_t group, std::int32_t id, std::int32_t index)
{
    // The returned pointer belongs to the entry's cached wide text, so it must not be kept across
    // a table reset; an absent entry gives null.
    const bttext_entry_t* entry = bttext_get_indexed(group, id, index);
    return entry != nullptr ? bttext_wide_text(entry).c_str() : nullptr;
}

const char16_t* single_text(std::int32_t group, std::int32_t id) { return indexed_text(group, id, 0); }

// Unlike indexed_text, this returns an owned string that outlives a reset, and an absent entry
// gives an empty string, because bttext_wide_text accepts null.
std::u16string indexed_copy(std::int32_t group, std::int32_t id, std::int32_t index)
{
    return std::u16string(bttext_wide_text(bttext_get_indexed(group, id, index)).view());
}

constexpr battle_text_reader_t kReader{single_text, indexed_text};

}  // namespace

void install_battle_text_readers()
{
    install_battle_text_reader(&kReader);
    Interface::hud_services_t& hud = Interface::hud_services();
    hud.battle_text = [](std::int32_t group, std::int32_t id) { return indexed_copy(group, id, 0); };
    hud.battle_text_indexed = indexed_copy;
}

}  // namespace rothmel::battle
