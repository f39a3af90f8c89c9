/*
 * Runs the build from source text to files on disk. BuildFolder parses the arguments and the JSON,
 * lets BuildCharacter make everything in memory, encodes the atlas as PNG and then writes the
 * files. Faults below it travel as exceptions and become a line on stderr with exit code 1.
 */
#include "tools/rigtool/rig_build.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/image/codecs.h"
#include "tools/rigtool/rig_mold.h"

namespace rigtool {

namespace {

struct Options {
    std::string source;
    std::string folder;
    int version = mold3::kNewestVersion;
    bool bigEndian = false;
};

bool ParseOptions(const std::vector<std::string>& arguments, Options& options)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--big-endian") {
            options.bigEndian = true;
        } else if (arguments[i] == "--version" && i + 1 < arguments.size()) {
            const std::string& value = arguments[++i];
            // Exactly one digit from 1 to 4 is taken, so "04" and "5" both end in the usage line.
            if (value.size() != 1 || value[0] < '1' || value[0] > '4')
                return false;
            options.version = value[0] - '0';
        } else {
            paths.push_back(arguments[i]);
        }
    }
    if (paths.size() != 2)
        return false;
    options.source = paths[0];
    options.folder = paths[1];
    return true;
}

void WriteFile(const std::filesystem::path& path, const void* data, std::size_t size)
{
    // Output names may hold a subfolder, as the texture's does, so the parent is made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Flushing pushes the buffered bytes out, so a failed open or write shows here and not
    // unnoticed in the destructor.
    if (!out.flush())
        throw SourceError("cannot write " + path.string());
}

}  // namespace

BuiltCharacter BuildCharacter(const picojson::value& source, int version, bool bigEndian)
{
    BuiltCharacter built;
    built.source = ReadRigSource(source);
    // One geometry per mesh in source order, the pairing PaintAtlas indexes by.
    for (const Mesh& mesh : built.source.meshes)
        built.meshes.push_back(CutShape(mesh.shape));
    // Must come after CutShape, whose points it boxes, and before LayOutMold, which is handed the
    // meshes with their UVs filled.
    built.atlas = PaintAtlas(built.source, built.meshes);
    built.mold = LayOutMold(built.source, built.meshes, version).Build(version, bigEndian);
    built.moldFile = built.source.name + ".mold3";
    // An atlas of 1024 pixels for a source named "a" gives "a.1024/texture_00.png".
    built.textureFile = built.source.name + "." + std::to_string(built.atlas.size) + "/texture_00.png";
    built.companions = CompanionFiles(built.source, built.moldFile, built.textureFile);
    return built;
}

int BuildFolder(const std::vector<std::string>& arguments)
{
    Options options;
    if (!ParseOptions(arguments, options)) {
        std::fputs("usage: rigtool build SRC.json DIR [--version 1..4] [--big-endian]\n", stderr);
        // 2 marks wrong usage; a failed build returns 1.
        return 2;
    }
    try {
        std::ifstream in(options.source, std::ios::binary);
        if (!in)
            throw SourceError("cannot read the source");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        picojson::value json;
        const std::string parseError = ParseJsonText(options.source, text, json);
        if (!parseError.empty()) {
            std::fprintf(stderr, "rigtool: %s\n", parseError.c_str());
            return 1;
        }
        const BuiltCharacter built = BuildCharacter(json, options.version, options.bigEndian);
        std::vector<std::uint8_t> png;
        std::string error;
        const auto side = static_cast<std::uint32_t>(built.atlas.size);
        // The row stride is in bytes, four for each 32-bit pixel.
        if (!rothmel::image::EncodePng(built.atlas.argb.data(), side * 4, side, side, png, error))
            throw SourceError("atlas: " + error);
        // Everything is built and encoded by now, so a faulty source leaves the folder untouched.
        // A failing write can still leave earlier files behind.
        const std::filesystem::path folder(options.folder);
        WriteFile(folder / built.moldFile, built.mold.data(), built.mold.size);
        WriteFile(folder / built.textureFile, png.data(), png.size());
        for (const OutputFile& file : built.companions)
            WriteFile(folder / file.path, file.text.data(), file.text.size());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rigtool: %s: error: %s\n", options.source.c_str(), error.what());
        return 1;
    }
}

}  // namespace rigtool
