// battlesim: one battle scenario played headless.
//   battlesim [--data FOLDER] run FILE
//       FILE is a scenario (tools/battlesim/scenario.h describes the form). Plays its commands
//       through the turn step and prints the canonical dump: each command's orders with their
//       fields, then a hash of every store section and of the battle's objects. Exit 1 when the
//       scenario is refused (the reason is on the log).
// FOLDER holds the tables (data\btUnit.dat ...; by default the built demo's staged files).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "base/file_names.h"
#include "platform/fs.h"
#include "tools/battlesim/battle_dump.h"
#include "tools/battlesim/scenario.h"
#include "tools/data_folder_option.h"

namespace {

int usage()
{
    std::fputs("usage: battlesim [--data FOLDER] run FILE\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace rothmel;
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string data = tools::TakeDataFolder(args, ROTHMEL_DEMO_STAGE);
    if (args.size() != 2 || args[0] != "run")
        return usage();
    platform::SetProgramFolder(std::u16string(data.begin(), data.end()));
    InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"saves");
    const std::optional<battlesim::scenario_t> scenario = battlesim::read_scenario_file(args[1]);
    if (!scenario) {
        std::fprintf(stderr, "battlesim: %s is refused; the log says why\n", args[1].c_str());
        return 1;
    }
    std::cout << battlesim::play_and_dump(*scenario);
    return 0;
}
