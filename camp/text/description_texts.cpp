/*
 * Fetches battle texts and puts them on balloon pages, and supplies the small text tools that the
 * longer descriptions share. Each show function opens a page, adds its lines and hands back the
 * page's token. Flattening relies on one compiled pattern that is itself read from the battle
 * texts, so it has to be forgotten when those change.
 */
#include "camp/text/description_texts.h"


#include "base/debug_log.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_io.h"
#include "camp/text/checked_format.h"
#include "camp/text/item_description.h"
#include "camp/text/wide_pattern.h"
#include "platform/format.h"
#include "zentlib/data/id_names.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/data_io.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_names.h"
#include "zentlib/store/item_rules.h"

namespace rothmel::camp {

namespace {

constexpr std::int32_t kFlattenPattern = 168;
constexpr std::int32_t kShortcutNote = 138;
constexpr std::int32_t kBodyLine = 5;
// The matcher recurses once per character: longer texts (no balloon text comes near) are left as
// they are rather than risk the stack.
constexpr std::size_t kFlattenLimit = 2048;

// The pattern of text (0, 168), compiled on first use.
std::unique_ptr<wide_pattern_t>& flatten_pattern()
{
    // flatten and forget_flatten_pattern share this one holder; an empty holder means the pattern
    // has yet to be compiled.
    static std::unique_ptr<wide_pattern_t> holder;
    return holder;
}

// The extra line of commands 86 to 88 on a known item, when its kind has one.
void write_unit_extra(balloon_viewer_t& viewer, const balloon_viewer_t::page_request_t& page, io_t& io,
                      const item_t& entry)
{
    const info::unitinf_t& record = *entry.info;
    switch (record.type) {
    case 6:
    case 7:
        equipment_value_line(viewer, page, io, entry, 0);
        return;
    case 8:
        equipment_value_line(viewer, page, io, entry, 0);
        viewer.add_text(page, 17, flatten(text(0, 98)), true, false, kDescriptionIndent);
        return;
    case 9:
        viewer.add_text(page, 13, flatten(text(0, 99)), true, false, kDescriptionIndent);
        return;
    case 10:
        break;
    default:
        return;
    }
    if (record.is_race_0x21000063()) {
        // Keeps the low 16 bits of the item id, sets bit 0x40 and puts 0x1000 in the upper half: a
        // low half of 0x0012 gives 0x10000052.
        const std::int32_t key = 0x10000040 | (entry.id & 0xffbf);
        const info::skillinf_t* skill = find_skillinf_by_key(&key);
        if (skill == nullptr || skill->kind != 4)
            return;
        // One target has a sentence of its own; for the others the name goes into text 101, and a
        // target without a name gets no line.
        const std::int32_t target = skill->params[0];
        if (target == 0x24000014) {
            viewer.add_text(page, 13, flatten(text(0, 102)), true, false, kDescriptionIndent);
            return;
        }
        const std::u16string name = text(1, target);
        if (!name.empty())
            viewer.add_text(page, 13, flatten(format_checked(text(0, 101), {name})), true, false, kDescriptionIndent);
        return;
    }
    if (record.race_id == 0x21000062)
        viewer.add_text(page, 13, flatten(text(0, 100)), true, false, kDescriptionIndent);
    else if (record.is_race_0x21000060() || record.is_race_0x21000061())
        viewer.add_text(page, 13, flatten(item_description(entry)), true, false, kDescriptionIndent);
}

}  // namespace

std::u16string text(std::int32_t group, std::int32_t id, std::int32_t index)
{
    // The lookup answers null for a missing text, and a string must not be built from null.
    const char16_t* found = battle_text(group, id, index);
    return found != nullptr ? std::u16string(found) : std::u16string();
}

std::u16string bracketed_detail(const std::u16string& detail)
{
    return detail.empty() ? std::u16string() : format_checked(text(0, 139), {detail});
}

std::u16string colour_tag(std::uint32_t colour)
{
    return platform::format(u"[%02x%02x%02x]", (colour >> 16) & 0xffu, (colour >> 8) & 0xffu, colour & 0xffu);
}

void line_list_t::add(const std::u16string& line)
{
    if (line.empty())
        return;
    // A linear search keeps the lines in the order they were first added, which is the order they
    // are shown in.
    for (auto& [listed, count] : entries_)
        if (listed == line) {
            ++count;
            return;
        }
    entries_.emplace_back(line, 1);
}

bool item_known(const item_t& item)
{
    if (item.id == 0)
        return false;
    // Bit 0x08 alone means not known, whatever the record says; the record's own flag counts only
    // when neither bit is set.
    const std::uint32_t marks = item.flags & 0x18u;
    if (marks == 0x10u || marks == 0x18u)
        return true;
    return marks == 0 && (item_table_flags(item) & 0x01u) != 0;
}

std::u16string flatten(const std::u16string& source)
{
    std::unique_ptr<wide_pattern_t>& pattern = flatten_pattern();
    // Even a missing pattern text fills the holder, so it is not looked up again until
    // forget_flatten_pattern empties it.
    if (!pattern)
        pattern = std::make_unique<wide_pattern_t>(text(0, kFlattenPattern));
    if (source.size() > kFlattenLimit)
        return source;
    return pattern->replace_all(source, u" ");
}

void forget_flatten_pattern() { flatten_pattern().reset(); }

std::u16string shortcut_note(std::int32_t item_id, std::int32_t enhancement)
{
    if (item_id == 0 || get_ivalue(0) != kMainCharacter)
        return {};
    std::u16string keys;
    const std::array<std::int64_t, 10>& slots = shortcut_section();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A slot packs the item id in its low 32 bits and the enhancement in the high 32:
        // 0x0000000308000010 is id 0x08000010 with enhancement 3. Both must match, so the same
        // item with another enhancement is not listed.
        const auto id = static_cast<std::int32_t>(static_cast<std::uint64_t>(slots[i]) & 0xffffffffu);
        const auto second = static_cast<std::int32_t>(static_cast<std::uint64_t>(slots[i]) >> 32);
        if (id != item_id || second != enhancement)
            continue;
        if (!keys.empty())
            keys += u", ";
        // Slot 0 is key 1 and slot 9 wraps round to key 0; an item in both gives "1, 0".
        keys += static_cast<char16_t>(u'0' + (i + 1) % 10);
    }
    return keys.empty() ? std::u16string() : format_checked(text(0, kShortcutNote), {keys});
}

page_token_t show_command_help(balloon_viewer_t& viewer, std::int32_t text_id)
{
    return show_title_and_text(viewer, text(0, text_id), text(0, text_id, 1), false, false);
}

page_token_t show_title_and_text(balloon_viewer_t& viewer, const std::u16string& title, const std::u16string& body,
                                 bool title_tags, bool body_tags)
{
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    viewer.add_text(page, 1, title, true, title_tags, 0.0);
    viewer.add_text(page, kBodyLine, body, true, body_tags, 0.0);
    return page.token;
}

page_token_t show_title(balloon_viewer_t& viewer, const std::u16string& title)
{
    return show_title_and_text(viewer, title, {}, false, false);
}

page_token_t show_unit_command_help(balloon_viewer_t& viewer, io_t& io, std::int32_t text_id, const item_t* entry)
{
    const balloon_viewer_t::page_request_t page = viewer.open_page();
    viewer.add_text(page, 1, text(0, text_id), true, false, 0.0);
    viewer.add_text(page, kBodyLine, text(0, text_id, 1), true, false, 0.0);
    // The null tests must come before item_known, which takes a reference, and write_unit_extra,
    // which dereferences the record.
    if (entry != nullptr && entry->info != nullptr && item_known(*entry) && text_id >= 86 && text_id <= 88)
        write_unit_extra(viewer, page, io, *entry);
    return page.token;
}

}  // namespace rothmel::camp
