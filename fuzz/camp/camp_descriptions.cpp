// The camp's description texts from untrusted bytes: the input's leading tagged document is the
// battle text table "btText" (so every format, pattern and name of the descriptions is hostile),
// and the bytes after it are 28-byte item entries (id, flags, four words, a text id that doubles
// as the comparison delta). Every entry goes through every description builder and the
// balloon builds each page, and every text looked up is flattened.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/debug_log.h"
#include "battle/fuzz_tables.h"
#include "battle/text/battle_text_links.h"
#include "battle/text/battle_texts.h"
#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_io.h"
#include "camp/text/description_texts.h"
#include "camp/text/item_description.h"
#include "camp/text/skill_description.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "zentlib/data/document.h"
#include "zentlib/data/table_lookups.h"
#include "zentlib/store/game_reset.h"

namespace {

using namespace rothmel;

constexpr std::size_t kEntrySize = 28;
// At most this many entries are described per input.
constexpr std::size_t kEntriesLooked = 16;

// Items of every type the builders tell apart, with ids 1 to 6, and skills 1 and 2 (2 a further
// row of 1) for the effect column.
void write_tables(const std::filesystem::path& root)
{
    info::unitinf_t units[6];
    for (std::int32_t i = 0; i < 6; ++i) {
        units[i] = fuzz::unit_record(i + 1, 6 + i);
        units[i].stack_limit = 5;
        units[i].race_id = 0x21000060 + (i % 4);
        fields::write_at<std::uint32_t>(units[i], 68, static_cast<std::uint32_t>(i % 2 == 0 ? 0x01 : 0x07));
    }
    fuzz::write_table(root, "btUnit", units);
    info::skillinf_t skills[2];
    std::memset(skills, 0, sizeof skills);
    skills[0].id = 1;
    skills[0].kind = 3;
    fields::write_at<std::int32_t>(skills[0], 48, 1);
    fields::write_at<float>(skills[0], 52, 1.5f);
    skills[1] = skills[0];
    skills[1].id = 1 | 0x00800000;
    fuzz::write_table(root, "btSkill", skills);
}

const std::filesystem::path& program_folder()
{
    static const fuzz::own_folder_t own("rothmel_camp_descriptions_fuzz");
    static const bool ready = [] {
        fuzz::use_program_folder(own.root);
        write_tables(own.root);
        battle::install_battle_text_readers();
        return true;
    }();
    (void)ready;
    return own.root;
}

item_t read_entry(const std::uint8_t* bytes, std::int32_t& extra)
{
    item_t entry;
    std::memcpy(&entry.id, bytes, 4);
    std::memcpy(&entry.flags, bytes + 4, 4);
    std::memcpy(entry.words, bytes + 8, 16);
    std::memcpy(&extra, bytes + 24, 4);
    entry.info = find_unitinf(entry.id);
    return entry;
}

void describe(camp::balloon_viewer_t& viewer, camp::camp_io_t& io, const item_t& entry, std::int32_t extra)
{
    const std::int32_t text_id = extra & 0x1ff;
    std::vector<camp::page_token_t> pages;
    pages.push_back(camp::show_command_help(viewer, text_id));
    pages.push_back(camp::show_title_and_text(viewer, camp::text(0, text_id), camp::text(0, text_id, 1), true, true));
    pages.push_back(camp::show_title(viewer, camp::text(1, entry.id)));
    pages.push_back(camp::show_unit_command_help(viewer, io, 85 + (extra & 3), &entry));
    pages.push_back(camp::show_item_description(viewer, io, entry, extra, text_id));
    pages.push_back(camp::show_skill_description(viewer, io, entry.id, &entry, find_skillinf(entry.id & 0xff)));
    (void)camp::shortcut_note(entry.id, entry.words[1]);
    (void)camp::flatten(camp::text(0, text_id));
    (void)camp::bonus_summary(entry);
    core::frame_t frame;
    frame.advancing = true;
    frame.delta = 1.0 / 60.0;
    for (int step = 0; step < 2; ++step)
        viewer.advance(frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    const std::filesystem::path& root = program_folder();
    document_value_t document;
    const std::uint8_t* cursor = data;
    parse_tagged_document(document, cursor, data + size, false);
    if (cursor < data || cursor > data + size)
        std::abort();
    {
        std::ofstream out(root / "data" / "btText.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), cursor - data);
    }
    battle::bttext_reset();
    camp::forget_flatten_pattern();
    const auto core = make_pre_shared<core::core_t>();
    const auto viewer = make_pre_shared<camp::balloon_viewer_t>(*core, false);
    camp::camp_io_t io;
    std::size_t described = 0;
    for (const std::uint8_t* at = cursor; data + size - at >= static_cast<std::ptrdiff_t>(kEntrySize) &&
                                         described < kEntriesLooked;
         at += kEntrySize, ++described) {
        std::int32_t extra = 0;
        const item_t entry = read_entry(at, extra);
        describe(*viewer, io, entry, extra);
    }
    if (described == 0)
        describe(*viewer, io, item_t{}, 0);
    battle::bttext_reset();
    return 0;
}
