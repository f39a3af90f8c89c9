// Replays fuzz inputs without libFuzzer: the first argument names the target, and every file
// named after it, or found in a folder named there, goes to that target's entry. A crash or
// sanitizer report fails the run.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay_targets.h"

namespace {

// Runs one fuzz entry over stored inputs named on the command line. The first argument selects an
// entry from kReplayTargets, each later one becomes a list of files, and Replay passes a file's
// whole contents to the entry in a single call. The runs share one process, so global state left
// by one input is still there for the next, and an abort ends the program before the count is
// printed.
const replay_target_t* FindTarget(const char* name)
{
    for (const replay_target_t* t = kReplayTargets; t->name != nullptr; ++t)
        if (std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

void Replay(const replay_target_t& target, const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    target.run(data.data(), data.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // A missing name and an unknown one both end in the list of targets and exit code 1.
    const replay_target_t* target = argc > 1 ? FindTarget(argv[1]) : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "replay: name a target first; this program holds:");
        for (const replay_target_t* t = kReplayTargets; t->name != nullptr; ++t)
            std::fprintf(stderr, " %s", t->name);
        std::fprintf(stderr, "\n");
        return 1;
    }
    std::size_t count = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path path = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            // Subfolders are not entered.
            for (const auto& entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            // Directory iteration has no fixed order; sorting lets a run repeat in the same
            // sequence.
            std::sort(files.begin(), files.end());
        } else if (std::filesystem::exists(path)) {
            files.push_back(path);
        } else {
            // Paths given before the missing one have already been replayed by now.
            std::fprintf(stderr, "replay: %s: not found\n", argv[i]);
            return 1;
        }
        for (const auto& file : files) {
            Replay(*target, file);
            ++count;
        }
    }
    std::printf("replayed %zu inputs\n", count);
    return 0;
}
