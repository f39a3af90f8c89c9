// Reading every member of a 64 MiB archive of compressible data, against plain zlib inflate of
// the same member streams held in memory. The archive path should stay within 1.2x of it.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/archive.h"
#include "base/debug_log.h"
#include "platform/fs.h"
#include "raw_deflate.h"
#include "tools/paktool/pak_writer.h"

namespace {

constexpr std::size_t kMemberCount = 256;
constexpr std::size_t kMemberSize = 256 * 1024;  // 256 members of 256 KiB: 64 MiB in all

// Word salad from a small vocabulary: compresses about as well as game text and tables.
std::vector<std::uint8_t> MemberContent(std::uint32_t seed)
{
    static const char* const kWords[] = {"lantern ", "cave ", "valet ", "floor ", "trap ", "potion ", "sword ",
                                          "shadow ", "camp ", "ring ", "spark ", "stair ", "gold ", "bomb "};
    std::vector<std::uint8_t> data;
    data.reserve(kMemberSize);
    // Xorshift generator seeded from the member's index, so a member's bytes are the same on each
    // run. The + 1 matters for seed 0: a zero state would stay zero through all three shifts.
    std::uint32_t state = seed * 2654435761u + 1;
    while (data.size() < kMemberSize) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::string_view word = kWords[state % std::size(kWords)];
        data.insert(data.end(), word.begin(), word.end());
        // About one word in eleven is followed by a digit, which varies the text; a state of 110
        // would add '0'.
        if (state % 11 == 0)
            data.push_back(static_cast<std::uint8_t>('0' + state % 10));
    }
    // The last word may run past the size, so the excess is cut to make the member exactly
    // kMemberSize, the length the reads check for.
    data.resize(kMemberSize);
    return data;
}

// Spreads the members over 26 folders; 27 gives "data/memberb/27.dat". The index in the file name
// keeps paths distinct.
std::string MemberPath(std::size_t i)
{
    return "data/member" + std::string(1, static_cast<char>('a' + i % 26)) + "/" + std::to_string(i) + ".dat";
}

// The same member as MemberPath(i), written as UTF-16 with backslashes for the archive lookup.
std::u16string ArchivePath(std::size_t i)
{
    std::u16string path = rothmel::platform::FromHostPath(MemberPath(i));
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path;
}

// The archive in a temporary program folder, mounted once for the whole run, and the same
// streams in memory.
struct fixture_t {
    fixture_t()
    {
        debugLogEnabled = 0;
        // mkdtemp writes the generated name over the X's, so it needs a string it may modify.
        std::string pattern = (std::filesystem::temp_directory_path() / "rothmel-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        paktool::pak_tree_t tree;
        for (std::size_t i = 0; i < kMemberCount; ++i) {
            std::vector<std::uint8_t> content = MemberContent(static_cast<std::uint32_t>(i));
            // Compressed before AddFile, which is handed `content` by move.
            streams.push_back(RawDeflate(content));
            paktool::AddFile(tree, MemberPath(i), std::move(content));
        }
        const std::vector<std::uint8_t> archive = paktool::BuildPak(tree);
        // The stream is a temporary, destroyed at the end of this statement; the file is therefore
        // flushed and closed before MountArchives looks for it.
        std::ofstream(folder + "/data.pak", std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(folder));
        MountArchives(rothmel::platform::FromHostPath(folder + "/*.pak"));
    }
    ~fixture_t()
    {
        // The archive is unmounted before its folder is deleted.
        UnmountArchives();
        CloseArchiveEvents();
        std::filesystem::remove_all(folder);
    }

    std::string folder;
    std::vector<std::vector<std::uint8_t>> streams;
};

// Built on the first call and shared by both benchmarks, then torn down at program exit.
fixture_t& Fixture()
{
    static fixture_t fixture;
    return fixture;
}

void BM_ArchiveReadEveryMember(benchmark::State& state)
{
    // Called ahead of the timed loop so that generating, compressing and mounting the archive do
    // not count.
    Fixture();
    std::vector<std::uint8_t> buffer(kMemberSize);
    for (auto _ : state) {
        // One iteration reads all 256 members. Building the path is inside the timed part, so its
        // cost counts towards the archive's side.
        for (std::size_t i = 0; i < kMemberCount; ++i) {
            std::uint32_t got = 0;
            if (!ReadArchiveMember(ArchivePath(i), buffer.data(), kMemberSize, &got) || got != kMemberSize)
                state.SkipWithError("member read failed");
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // 256 members of 262144 bytes make 67108864 bytes an iteration. Both benchmarks count
    // uncompressed bytes, which makes their throughput comparable.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberCount * kMemberSize));
}
BENCHMARK(BM_ArchiveReadEveryMember)->Unit(benchmark::kMillisecond);

void BM_PlainInflateEveryStream(benchmark::State& state)
{
    const fixture_t& fixture = Fixture();
    std::vector<std::uint8_t> buffer(kMemberSize);
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>& packed : fixture.streams) {
            z_stream stream{};
            // Negative window bits select raw deflate without a zlib header or checksum, matching
            // what RawDeflate writes. Setting up and ending the stream for each member is part of
            // the measured time.
            inflateInit2(&stream, -15);
            stream.next_in = const_cast<Bytef*>(packed.data());
            stream.avail_in = static_cast<uInt>(packed.size());
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            // The buffer holds a whole member, so a single Z_FINISH call must reach the end of the
            // stream; any other result marks the run as failed.
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
                state.SkipWithError("inflate failed");
            inflateEnd(&stream);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMemberCount * kMemberSize));
}
BENCHMARK(BM_PlainInflateEveryStream)->Unit(benchmark::kMillisecond);

}  // namespace
