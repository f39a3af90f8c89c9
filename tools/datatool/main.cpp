// datatool: builds and shows the game's data files.
//   datatool fld-build SRC.json OUT.fld     an FLD1 table from its readable source
//   datatool fld-dump FILE.fld [TABLE]      one line per record (TABLE: the file's name)
//   datatool value-build SRC.json OUT       a tagged-value document from JSON
//   datatool value-dump FILE                a tagged-value document as JSON
//   datatool cursor-build SRC.json OUT      the cursor table from its readable source
//   datatool cursor-dump FILE               the cursor table as a source
//   datatool name-build SRC.json OUT        the speaker-name table from its readable source
//   datatool name-dump FILE                 the speaker-name table as a source
//   datatool save-dump FILE                 a save file: header, blocks, members, sections, and
//                                           its picture's tag block (given a picture: the tag block)
//   datatool puppet-dump FILE               puppet definitions as the game reads them
//   datatool motion-dump FILE               the motion table: each (id, sub-id) with its name, end
//                                           marker and parts at the times the game resolves
//   datatool range-dump FILE                the range table: each (id, volume) with its flags and the
//                                           offsets of its eight directions as the game derives them
//   datatool title-build SRC.json FILE OUT  one title data file (items, animations, gallery
//                                           names, balloons, pages, scramble code) of the source
//   datatool title-dump KIND FILE           a title data file of that kind as a source
//   datatool ssr-build SRC.json OUT         a staff roll file from its readable source
//   datatool ssr-dump FILE                  a staff roll file as a source
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/json.h"
#include "tools/datatool/cursor_table.h"
#include "tools/datatool/fld_commands.h"
#include "tools/datatool/main_frame.h"
#include "tools/datatool/main_name_table.h"
#include "tools/datatool/motion_commands.h"
#include "tools/datatool/puppet_commands.h"
#include "tools/datatool/range_commands.h"
#include "tools/datatool/save_commands.h"
#include "tools/datatool/title_files.h"
#include "tools/datatool/value_commands.h"

namespace {

using namespace rothmel::datatool;

std::vector<std::uint8_t> read_file(const std::string& path)
{
    require_regular_file(path);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw data_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw data_error("cannot write " + path);
}

picojson::value read_json(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = read_file(path);
    const std::string text(bytes.begin(), bytes.end());
    picojson::value value;
    const std::string error = picojson::parse(value, text);
    if (!error.empty())
        throw data_error(error);
    return value;
}

int usage()
{
    std::fputs("usage: datatool fld-build SRC.json OUT.fld | fld-dump FILE.fld [TABLE] |\n"
               "                value-build SRC.json OUT | value-dump FILE |\n"
               "                cursor-build SRC.json OUT | cursor-dump FILE |\n"
               "                name-build SRC.json OUT | name-dump FILE |\n"
               "                frame-build SRC.json OUT |\n"
               "                save-dump FILE | puppet-dump FILE | motion-dump FILE | range-dump FILE |\n"
               "                title-build SRC.json FILE OUT | title-dump KIND FILE |\n"
               "                ssr-build SRC.json OUT | ssr-dump FILE\n",
               stderr);
    return 2;
}

int run(const std::vector<std::string>& args)
{
    const std::string& command = args[0];
    if (command == "fld-build" && args.size() == 3) {
        write_file(args[2], build_fld(read_json(args[1])));
    } else if (command == "fld-dump" && (args.size() == 2 || args.size() == 3)) {
        const std::string table = args.size() == 3 ? args[2] : std::filesystem::path(args[1]).stem().string();
        const record_layout_t* layout = find_record_layout(table);
        if (layout == nullptr)
            throw data_error("unknown table \"" + table + "\"");
        dump_fld(*layout, read_file(args[1]), std::cout);
    } else if (command == "value-build" && args.size() == 3) {
        write_file(args[2], build_value_document(read_json(args[1])));
    } else if (command == "value-dump" && args.size() == 2) {
        dump_value_document(read_file(args[1]), std::cout);
    } else if (command == "cursor-build" && args.size() == 3) {
        write_file(args[2], build_cursor_table(read_json(args[1])));
    } else if (command == "cursor-dump" && args.size() == 2) {
        dump_cursor_table(read_file(args[1]), std::cout);
    } else if (command == "name-build" && args.size() == 3) {
        write_file(args[2], build_main_name_table(read_json(args[1])));
    } else if (command == "name-dump" && args.size() == 2) {
        dump_main_name_table(read_file(args[1]), std::cout);
    } else if (command == "frame-build" && args.size() == 3) {
        write_file(args[2], build_main_frame(read_json(args[1])));
    } else if (command == "save-dump" && args.size() == 2) {
        dump_save_file(args[1], std::cout);
    } else if (command == "puppet-dump" && args.size() == 2) {
        dump_puppet_definitions(read_file(args[1]), std::cout);
    } else if (command == "motion-dump" && args.size() == 2) {
        dump_motion_table(read_file(args[1]), std::cout);
    } else if (command == "range-dump" && args.size() == 2) {
        dump_range_table(read_file(args[1]), std::cout);
    } else if (command == "title-build" && args.size() == 4) {
        write_file(args[3], build_title_file(read_json(args[1]), args[2]));
    } else if (command == "title-dump" && args.size() == 3) {
        dump_title_file(args[1], read_file(args[2]), std::cout);
    } else if (command == "ssr-build" && args.size() == 3) {
        write_file(args[2], build_staff_roll(read_json(args[1])));
    } else if (command == "ssr-dump" && args.size() == 2) {
        dump_staff_roll(read_file(args[1]), std::cout);
    } else {
        return usage();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datatool: %s: error: %s\n", args.size() > 1 ? args[1].c_str() : args[0].c_str(),
                     error.what());
        return 1;
    }
}
