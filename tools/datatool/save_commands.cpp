/*
 * Turns a save file into readable text by running the store's own readers on it and printing the
 * state they leave behind. dump_save_file drives it: a file that begins with BM goes straight to
 * the picture tag printer; anything else has the game archives mounted, is read into a
 * save_point_t whose header and blocks are printed, and is then loaded into the store.
 * dump_sections takes no save as an argument but reads the store's global sections, so it must
 * follow a successful LoadSaveData. The log stream is redirected across both reads, and a failing
 * reader's last logged reason becomes the data_error.
 */
#include "tools/datatool/save_commands.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <streambuf>

#include "base/archive.h"
#include "base/file_names.h"
#include "base/log_stream.h"
#include "base/string_cast.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "system/saves/snapshot_picture.h"
#include "tools/datatool/record_codec.h"
#include "zentlib/data/document.h"
#include "zentlib/store/dungeon_record.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/item_container.h"
#include "zentlib/store/save_document.h"
#include "zentlib/store/save_file.h"
#include "zentlib/store/status_record.h"

namespace rothmel::datatool {

namespace {

// The Windows code page for Shift-JIS, handed to ReadSaveFile with the path.
constexpr std::uint32_t japanese_code_page = 932;

// Keeps what the readers log, so that their reason becomes the command's error.
class log_keeper_t : public std::basic_streambuf<char16_t> {
public:
    // Installing the new buffer returns the old one, which is kept so that the destructor can put
    // it back. While the keeper lives, log text collects in text_ and does not reach the former
    // buffer.
    log_keeper_t() : previous_(LOG::get_stream().rdbuf(this)) {}
    // Also runs when an error leaves the scope, so the log is not left pointing at a destroyed
    // buffer.
    ~log_keeper_t() override { LOG::get_stream().rdbuf(previous_); }
    // A copy would restore the former buffer a second time when it is destroyed.
    log_keeper_t(const log_keeper_t&) = delete;
    log_keeper_t& operator=(const log_keeper_t&) = delete;

    // The reason of the last "source: error: reason" line.
    std::string last_reason() const
    {
        static constexpr std::u16string_view marker = u": error: ";
        // Searches from the end, so the latest of several logged errors wins: "a.sav: error: bad
        // size" gives "bad size".
        const std::size_t at = text_.rfind(marker);
        if (at == std::u16string::npos)
            return "not a save file";
        std::string reason;
        // Stops at the line end, since other log lines may follow. The reason becomes plain ASCII:
        // each UTF-16 unit from 0x80 up turns into one '?', so a surrogate pair gives two.
        for (std::size_t i = at + marker.size(); i < text_.size() && text_[i] != u'\r' && text_[i] != u'\n'; ++i)
            reason.push_back(text_[i] < 0x80 ? static_cast<char>(text_[i]) : '?');
        return reason;
    }

protected:
    int_type overflow(int_type c) override
    {
        // No put area is set, so single characters arrive here one at a time, while runs go
        // through xsputn. Returning not_eof tells the stream that the write succeeded; eof would
        // mark it as failed.
        if (c != traits_type::eof())
            text_.push_back(static_cast<char16_t>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char16_t* s, std::streamsize n) override
    {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }

private:
    std::basic_streambuf<char16_t>* previous_;
    std::u16string text_;
};

// An empty range still gives a line with the name and a colon, so an empty section stays visible
// in the dump.
template <class Range>
void list(std::ostream& out, const char* name, const Range& values)
{
    out << "  " << name << ":";
    for (const auto& v : values)
        out << ' ' << v;
    out << '\n';
}

template <class Map>
void list_map(std::ostream& out, const char* name, const Map& map)
{
    out << "  " << name << ":";
    for (const auto& [key, value] : map)
        out << ' ' << key << '=' << value;
    out << '\n';
}

void dump_header(const save_point_t& point, std::ostream& out)
{
    const save_header_t& h = point.header;
    // std::hex sticks to the stream, so std::dec follows at once; without it the later block sizes
    // would print in hexadecimal.
    out << "header: length " << h.length << ", version " << h.version << ", valid " << h.valid
        << ", program version 0x" << std::hex << h.program_version << std::dec << '\n';
    out << "  product \"" << h.product << "\", caption \""
        << string_cast<char8_t, std::string>(std::u16string(h.caption)) << "\", script \"" << h.script
        << "\", label \"" << h.label << "\"\n";
    out << "blocks: data " << point.data.size() << " bytes, replay " << point.replay.size() << " bytes\n";
}

void dump_members(const std::uint8_t* begin, const std::uint8_t* end, std::ostream& out)
{
    document_value_t root;
    const std::uint8_t* cursor = begin;
    parse_tagged_document(root, cursor, end, false);
    // A root that is no object gives null here, and the whole members line is then left out.
    const document_object_t* members = root.as_object();
    if (members == nullptr)
        return;
    out << "members:";
    for (const auto& [key, value] : *members) {
        out << ' ' << key;
        // A binary member also shows its size in bytes, the distance between the two ends of its
        // range: 64 bytes print as key(64). Other members print their key alone.
        if (const auto range = value.as_binary(); value.scalar_type() == tagged_binary)
            out << '(' << (range.second - range.first) << ')';
    }
    out << '\n';
}

void dump_items(const char* name, item_container_t& container, std::ostream& out)
{
    const item_container_t& c = container.view();
    out << "  " << name << ": limit " << c.limit;
    for (const item_t& item : c.records) {
        out << " [" << item.id << " flags 0x" << std::hex << item.flags << std::dec;
        // An individual item prints its first four words under separate labels; any other item is
        // a stack and prints its count.
        if (item.individual())
            out << " owner " << item.words[0] << " plus " << item.words[1] << " slots " << item.words[2] << ','
                << item.words[3];
        else
            out << " count " << item.stack.count;
        out << ']';
    }
    out << '\n';
}

void dump_sections(std::ostream& out)
{
    const floor_mode_values_t& inf = floor_mode_values();
    out << "sections:\n  inf: mode " << inf.dungeon_mode << " rank " << inf.maze_rank << " floor " << inf.floor_value
        << " flag " << inf.floor_flag << '\n';
    list(out, "ivalue", ivalue_section());
    list(out, "fvalue", fvalue_section());
    out << "  svalue:";
    for (const auto& s : svalue_section())
        out << " \"" << s.view() << '"';
    out << '\n';
    store_sections_t& s = store_sections();
    const level_record_t& pc = s.pc.get();
    out << "  pc: level " << pc.level << " best " << pc.best_level << " exp " << pc.exp << '\n';
    list(out, "exist", exist_section());
    out << "  dvalet:";
    // Elements 1 to 3 of youkon are printed; element 0 is left out of the text.
    for (const auto& [id, r] : dvalet_section())
        out << " [" << id << " level " << r.levels.level << " best " << r.levels.best_level << " exp " << r.levels.exp
            << " youkon " << r.youkon[1] << ',' << r.youkon[2] << ',' << r.youkon[3] << ']';
    out << '\n';
    list(out, "avalet", s.avalet.get());
    list_map(out, "cvalet", s.cvalet.get());
    list_map(out, "vyriki", s.vyriki.get());
    list_map(out, "ryriki", s.ryriki.get());
    for (const streak_t& streak : rdrp_section())
        out << "  rdrp: outcome " << streak.last_outcome << " run " << streak.run_length << " engine 0x" << std::hex
            << streak.engine.state() << std::dec << '\n';
    dump_items("items", items_container(), out);
    dump_items("strage", strage_container(), out);
    dump_items("delivery", delivery_container(), out);
    list(out, "notimport", s.notimport.get());
    out << "  build:";
    for (const auto& [id, b] : build_section())
        out << " [" << id << " youriki " << b.youriki << " rank " << b.youriki_rank << " best exp " << b.best_exp << ']';
    out << '\n';
    list(out, "shortcut", shortcut_section());
    list(out, "kill", s.kill.get());
    list_map(out, "bexp", s.bexp.get());
    // The status, dungeon and dung2 records may be absent after a load. Each is asked for before
    // its instance is fetched, and an absent one prints no line.
    if (status_exists()) {
        const status_t& st = status_instance().get();
        out << "  status: hp " << st.hp << " mp " << st.mp << " tp " << st.tp << " dp " << st.dp << " passives "
            << st.passives.size() << " units " << st.units.size() << '\n';
    }
    if (dungeon_exists()) {
        const dungeon_t& d = dungeon_instance().get();
        // Words 0 and 49 of the record print as the capture count and the floor flags; the flag
        // map is taken from the instance's view, not from the record in d.
        out << "  dungeon: captures " << d.words[0] << " floor flags 0x" << std::hex << d.words[49] << std::dec
            << " flag map " << dungeon_instance().view.flag_map.get().size() << " pairs " << d.pairs.size()
            << (d.extra ? " extra" : "") << '\n';
    }
    if (dung2_exists()) {
        const dung2_t& d = dung2_instance();
        out << "  dung2: last tp " << d.last_tp << " mark " << d.mark_cell << '/' << d.mark_dir << " turns "
            << d.turn_count << " kotodama " << d.kotodama_queue.size() << " youkon " << d.youkon_queue.size()
            << " reserves " << d.reserves.size() << '\n';
    }
    const result_t& r = result_section().get();
    out << "  result: " << r.result << " value " << r.value << " flags 0x" << std::hex << r.flags << std::dec
        << " boss " << r.boss_alive << '\n';
    out << "  battle: " << battle_bytes().size() << " bytes\n";
}

// The tag block of a slot picture: the slot it names, its flags and caption, and whether its
// CRC holds (the game drops a picture whose tag does not check).
void dump_picture_tag(const std::filesystem::path& file, std::ostream& out)
{
    // Binary mode matters: text mode on Windows would fold CR LF pairs and shift the offset
    // reported for the tag.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> picture{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out << "picture " << file.filename().string() << ": ";
    const auto found = saves::FindSnapshotTag(picture);
    if (!found) {
        out << "no tag block\n";
        return;
    }
    // A tag whose CRC is wrong is still printed in full, so its contents can be looked at.
    out << "tag block at " << found->offset << ", version " << found->version << ", slot " << found->tag.slot
        << ", flags 0x" << std::hex << found->tag.flags << std::dec << ", caption \""
        << string_cast<char8_t, std::string>(found->tag.caption) << "\", CRC " << (found->crc_holds ? "holds" : "wrong")
        << '\n';
}

bool is_picture(const std::filesystem::path& file)
{
    // Starts as zeros, so a file that is shorter than two bytes or cannot be opened fails the
    // comparison. The content decides, not the extension.
    char magic[2] = {};
    std::ifstream(file, std::ios::binary).read(magic, 2);
    return magic[0] == 'B' && magic[1] == 'M';
}

// The store's readers look items and units up in the game's tables, which come from the game
// data beside the tool, found as the game finds its own beside it.
void mount_game_data_beside_tool()
{
    // The initialiser of a static local runs once per process, so repeated dumps mount the
    // archives a single time.
    static const bool mounted = [] {
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        return MountArchives(CreateFileName(0, u"*.pak")) != 0;
    }();
    // The dump goes on even when no archive was mounted; the cast just marks the variable as used
    // on purpose.
    static_cast<void>(mounted);
}

}  // namespace

void dump_save_file(const std::string& path, std::ostream& out)
{
    // A relative path names a file of the working folder, not of the game's program folder.
    const std::filesystem::path file = std::filesystem::absolute(path);
    // Comes before is_picture, which answers false for a file it cannot read and so could not
    // report it.
    require_regular_file(file.string());
    if (is_picture(file)) {
        dump_picture_tag(file, out);
        return;
    }
    mount_game_data_beside_tool();
    const std::u16string wide = file.u16string();
    // Made after the mount and before the first read, so last_reason draws on what was logged from
    // here on, not on the mount's messages.
    log_keeper_t log;
    save_point_t point;
    if (!ReadSaveFile(wide, japanese_code_page, point))
        throw data_error(log.last_reason());
    dump_header(point, out);
    // The chunk size is the 32-bit word at offset 8, which ends at byte 12; a shorter block has no
    // such word to read.
    if (point.data.size() >= 12) {
        const std::uint32_t chunk = platform::LoadU32(point.data.data() + 8);
        out << "  \"SCR \" chunk " << chunk << " bytes\n";
        // The document starts where the chunk ends: with 1000 bytes of data and a chunk of 200,
        // bytes 200 to 999 are parsed. A chunk larger than the block would put the start past the
        // end, so the members are skipped.
        if (chunk <= point.data.size())
            dump_members(point.data.data() + chunk, point.data.data() + point.data.size(), out);
    }
    // The header and members are already written by now, so a failure here leaves that part of the
    // dump in out.
    if (!LoadSaveData(wide, point, {}))
        throw data_error(log.last_reason());
    dump_sections(out);
    // A slot's picture lies beside its save.
    if (const auto picture = std::filesystem::path(file).replace_extension(".bmp"); std::filesystem::is_regular_file(picture))
        dump_picture_tag(picture, out);
}

}  // namespace rothmel::datatool
