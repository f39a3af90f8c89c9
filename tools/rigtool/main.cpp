// rigtool: builds and inspects Rig2D character data.
//   rigtool build SRC.json DIR [--version 1..4] [--big-endian]   a character folder from its source
//   rigtool dump FILE.mold3 [ID=VALUE ...]   the model as JSON, bounds at the given values
//   rigtool check DIR                        every Rig2D file of the folder read back
#include <cstdio>
#include <string>
#include <vector>

#include "tools/rigtool/rig_build.h"
#include "tools/rigtool/rig_commands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "build")
        return rigtool::BuildFolder(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args.size() >= 2 && args[0] == "dump")
        return rigtool::DumpMold(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() == 2 && args[0] == "check")
        return rigtool::CheckFolder(args[1]);
    std::fprintf(stderr,
                 "usage: rigtool build SRC.json DIR [--version 1..4] [--big-endian]\n"
                 "       rigtool dump FILE.mold3 [ID=VALUE ...]\n       rigtool check DIR\n");
    return 2;
}
