// spritetool: builds and shows sprite files.
//   spritetool build SRC.json OUT.spr   a sprite file of the source's version
//   spritetool dump FILE.spr            the file as the game reads it, in the source's form
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "script/sprite/sprite_file.h"
#include "tools/spritetool/sprite_source_json.h"

namespace {

using spritetool::SpriteSourceError;

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    // Binary mode keeps the bytes as stored, and the streambuf iterators copy them without
    // skipping whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SpriteSourceError("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::filesystem::path target(path);
    // A bare file name has no parent path, so there is no directory to create.
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers opening, writing and flushing.
    if (!out.flush())
        throw SpriteSourceError("cannot write " + path);
}

void Build(const std::string& sourcePath, const std::string& outPath)
{
    const std::vector<std::uint8_t> bytes = ReadBytes(sourcePath);
    picojson::value json;
    const std::string error = ParseJsonText(sourcePath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), json);
    if (!error.empty())
        throw SpriteSourceError(error);
    // The source is converted in full before WriteBytes opens and truncates the target, so a
    // faulty source leaves an existing output file as it was.
    WriteBytes(outPath, spritetool::WriteSpriteFile(spritetool::SourceFromJson(json)));
}

void Dump(const std::string& path)
{
    sprite::SpriteFileContents contents;
    std::string error;
    // Every sound name counts as loaded so that the dump shows it.
    if (!sprite::ReadSpriteFile(ReadBytes(path), [](std::string_view) { return true; }, contents, error))
        throw SpriteSourceError(error);
    // Warnings do not stop the dump. They go to stderr so that stdout holds nothing but the JSON.
    for (const std::string& warning : contents.warnings)
        std::fprintf(stderr, "spritetool: %s: warning: %s\n", path.c_str(), warning.c_str());
    std::cout << spritetool::DumpToJson(contents).serialize(true);
}

int Usage()
{
    std::fputs("usage: spritetool build SRC.json OUT.spr | dump FILE.spr\n", stderr);
    // Wrong usage exits with 2, which scripts can tell from the 1 of a failed build or dump.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "build")
            Build(args[1], args[2]);
        else if (args.size() == 2 && args[0] == "dump")
            Dump(args[1]);
        else
            return Usage();
        return 0;
    } catch (const std::exception& error) {
        // Exceptions reach this point from Build or Dump, whose branches have already checked the
        // argument count, so args[1], the input path, exists.
        std::fprintf(stderr, "spritetool: %s: error: %s\n", args[1].c_str(), error.what());
        return 1;
    }
}
