// rigtool: builds and inspects Rig2D character data.
//   rigtool build SRC.json DIR [--version 1..4] [--big-endian]   a character folder from its source
//   rigtool dump FILE.mold3 [ID=VALUE ...]   the model as JSON, bounds at the given values
//   rigtool dump FILE.rigmotion.json [STEP]  the motion's values every STEP seconds (0.25)
//   rigtool check DIR                        every Rig2D file of the folder read back
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/rigtool/rig_build.h"
#include "tools/rigtool/rig_commands.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "build")
        return rigtool::BuildFolder(std::vector<std::string>(args.begin() + 1, args.end()));
    if (args.size() >= 2 && args.size() <= 3 && args[0] == "dump" && args[1].ends_with(".rigmotion.json"))
        return rigtool::DumpMotion(args[1], args.size() == 3 ? std::strtof(args[2].c_str(), nullptr) : 0.25f);
    if (args.size() >= 2 && args[0] == "dump")
        return rigtool::DumpMold(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (args.size() == 2 && args[0] == "check")
        return rigtool::CheckFolder(args[1]);
    std::fprintf(stderr,
                 "usage: rigtool build SRC.json DIR [--version 1..4] [--big-endian]\n"
                 "       rigtool dump FILE.mold3 [ID=VALUE ...]\n       rigtool dump FILE.rigmotion.json [STEP]\n"
                 "       rigtool check DIR\n");
    return 2;
}
