// Small archive members through LoadFile, side by side with plain zlib inflate of the same
// streams held in memory (the floor: no lookup, no file, no copy). The game's tables and texts
// are mostly a few hundred bytes, so the per-load cost around the inflate is what counts: the
// goal is LoadFile within 1.3x of the inflate at 512 bytes.
//
// The program folder looks like an installed game's (the archive, a few loose files and
// folders) and the language is Japanese, so every load resolves its language marker through
// the three candidates (ja-JP, neutral, en-US) before it reaches the archive.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/archive.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/language_tag.h"
#include "base/localized_path.h"
#include "platform/fs.h"
#include "raw_deflate.h"
#include "tools/paktool/pak_writer.h"

namespace {

constexpr std::size_t kMembersPerSize = 64;
constexpr std::size_t kSizes[] = {512, 4096};

// Table-like text: compresses about as well as the demo's members.
std::vector<std::uint8_t> MemberContent(std::size_t size, std::uint32_t seed)
{
    static const char* const kWords[] = {"lantern,", "cave,", "12,", "floor,", "trap,", "potion,", "300,",
                                          "shadow,", "camp,", "ring,", "7,", "stair,", "gold,", "\r\n"};
    std::vector<std::uint8_t> data;
    std::uint32_t state = seed * 2654435761u + 1;
    while (data.size() < size) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const std::string_view word = kWords[state % std::size(kWords)];
        data.insert(data.end(), word.begin(), word.end());
    }
    data.resize(size);
    return data;
}

std::string MemberName(std::size_t size, std::size_t i) { return "t" + std::to_string(size) + "_" + std::to_string(i); }

struct fixture_t {
    fixture_t()
    {
        debugLogEnabled = 0;
        std::string pattern = (std::filesystem::temp_directory_path() / "rothmel-bench-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        paktool::pak_tree_t tree;
        for (const std::size_t size : kSizes) {
            for (std::size_t i = 0; i < kMembersPerSize; ++i) {
                std::vector<std::uint8_t> content = MemberContent(size, static_cast<std::uint32_t>(i));
                streams[size].push_back(RawDeflate(content));
                paktool::AddFile(tree, "data/" + MemberName(size, i) + ".dat", std::move(content));
            }
        }
        const std::vector<std::uint8_t> archive = paktool::BuildPak(tree);
        Write("data.pak", archive);
        for (const char* loose : {"localize.json", "doc/manual.pdf", "doc/ja-JP/manual.pdf", "ja-JP/readme.txt",
                                  "data/override.dat", "script/start.scb"})
            Write(loose, {'x'});
        InitFileNameTables(u"QuillfenWorks\\brenmora_2", u"QuillfenWorks\\brenmora_2");
        SetLanguageTagSource([] { return std::u16string(u"ja-JP"); });
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(folder));
        MountArchives(CreateFileName(0, u"*.pak"));
    }
    ~fixture_t()
    {
        UnmountArchives();
        CloseArchiveEvents();
        std::filesystem::remove_all(folder);
    }

    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path path = std::filesystem::path(folder) / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder;
    std::map<std::size_t, std::vector<std::vector<std::uint8_t>>> streams;
};

fixture_t& Fixture()
{
    static fixture_t fixture;
    return fixture;
}

// As a table reader loads: a data-kind name (language marker included), then LoadFile.
void BM_LoadFileSmallMember(benchmark::State& state)
{
    Fixture();
    const auto size = static_cast<std::size_t>(state.range(0));
    std::vector<std::u16string> paths;
    for (std::size_t i = 0; i < kMembersPerSize; ++i)
        paths.push_back(CreateFileName(4, rothmel::platform::FromHostPath(MemberName(size, i)).c_str()));
    std::size_t next = 0;
    for (auto _ : state) {
        std::uint32_t got = 0;
        const local_bytes_t data = LoadFile(paths[next], &got);
        if (!data || got != size)
            state.SkipWithError("member load failed");
        benchmark::DoNotOptimize(data.get());
        next = (next + 1) % paths.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_LoadFileSmallMember)->Arg(512)->Arg(4096);

void BM_PlainInflateSmallStream(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::vector<std::vector<std::uint8_t>>& streams = Fixture().streams[size];
    std::vector<std::uint8_t> buffer(size);
    std::size_t next = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t>& packed = streams[next];
        z_stream stream{};
        inflateInit2(&stream, -15);
        stream.next_in = const_cast<Bytef*>(packed.data());
        stream.avail_in = static_cast<uInt>(packed.size());
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        if (inflate(&stream, Z_FINISH) != Z_STREAM_END)
            state.SkipWithError("inflate failed");
        inflateEnd(&stream);
        benchmark::DoNotOptimize(buffer.data());
        next = (next + 1) % streams.size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_PlainInflateSmallStream)->Arg(512)->Arg(4096);

}  // namespace
