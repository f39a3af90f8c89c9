// floortool: the floors the game builds from its tables.
//   floortool [--data FOLDER] layouts                          the layout ids, one a line
//   floortool [--data FOLDER] print ID S1 S2 S3 S4 [--json]    the floor of a layout and seed words:
//       the grid listing, or {"width", "height", "rooms", "cells"} with cells -2 wall,
//       -3 not generated, -1 passage, n room index
// FOLDER holds data\btRoom.dat (by default the built demo's staged files).
#include <cstdio>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "base/log_stream.h"
#include "dungeon/floor.h"
#include "platform/fs.h"
#include "tools/data_folder_option.h"
#include "zentlib/data/tables.h"

namespace {

using namespace rothmel;

// The log stream's text, narrowed, on standard output.
class stdout_log_t : public std::basic_streambuf<char16_t> {
public:
    stdout_log_t() : previous_(LOG::get_stream().rdbuf(this)) {}
    ~stdout_log_t() override { LOG::get_stream().rdbuf(previous_); }

protected:
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()) && c != u'\r')
            std::putchar(static_cast<char>(c));
        return 0;
    }

private:
    std::basic_streambuf<char16_t>* previous_;
};

int usage()
{
    std::fputs("usage: floortool [--data FOLDER] layouts | print ID S1 S2 S3 S4 [--json]\n", stderr);
    return 2;
}

std::uint32_t number(const std::string& text)
{
    std::size_t used = 0;
    const unsigned long value = std::stoul(text, &used, 0);
    if (used != text.size() || value > 0xFFFFFFFFul)
        throw std::invalid_argument("not a 32-bit number: " + text);
    return static_cast<std::uint32_t>(value);
}

std::int32_t json_cell(const stratum::floor_t& floor, stratum::grid_no n)
{
    const auto& c = floor.cell(n);
    if (c.kind == ROGUE::kCellWall)
        return -2;
    if (c.flags == 0)
        return -3;
    return c.room > 0 ? floor.room_of_cell(n) : -1;
}

void print_json(const stratum::floor_t& floor)
{
    std::cout << "{\"width\": " << floor.width() << ", \"height\": " << floor.height() << ", \"rooms\": " << floor.room_count()
              << ", \"cells\": [";
    for (std::int32_t z = 0; z < floor.height(); ++z) {
        std::cout << (z == 0 ? "\n  [" : ",\n  [");
        for (std::int32_t x = 0; x < floor.width(); ++x)
            std::cout << (x == 0 ? "" : ", ") << json_cell(floor, x + z * floor.width());
        std::cout << "]";
    }
    std::cout << "\n]}\n";
}

int print(const std::vector<std::string>& args)
{
    if (args.size() < 5 || args.size() > 6 || (args.size() == 6 && args[5] != "--json"))
        return usage();
    const std::uint32_t id = number(args[0]);
    const stratum::seed_words_t seeds{number(args[1]), number(args[2]), number(args[3]), number(args[4])};
    stratum::floor_holder_t holder;
    stratum::build_floor(holder, seeds, nullptr, nullptr, 0, id, nullptr);
    if (args.size() == 6) {
        print_json(*holder.floor);
        return 0;
    }
    stdout_log_t log;
    holder.floor->print_grid();
    std::fflush(stdout);
    return 0;
}

int layouts()
{
    std::set<std::uint32_t> ids;
    for (const stratum::roominf_t& r : tables::btRoom)
        ids.insert(r.id);
    for (const std::uint32_t id : ids)
        std::cout << id << "\n";
    return ids.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string data = rothmel::tools::TakeDataFolder(args, ROTHMEL_DEMO_STAGE);
    if (args.empty())
        return usage();
    platform::SetProgramFolder(std::u16string(data.begin(), data.end()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    const std::string command = args[0];
    args.erase(args.begin());
    try {
        if (command == "layouts")
            return layouts();
        if (command == "print")
            return print(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "floortool: %s\n", e.what());
        return 1;
    }
    return usage();
}
