// meshtool build SOURCE.json OUT.x: writes a model from its JSON source.
// meshtool kit KIT.json FOLDER: writes a field's wall models (<name>_01a.x ..) from a cell kit.
// meshtool dump FILE.x: describes a text .x file as JSON on stdout; a file the reader or the
// game's mesh checks refuse gives its "path(line): error: ..." line on stderr and exit code 1.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "tools/meshtool/cell_kit.h"
#include "tools/meshtool/model_dump.h"
#include "tools/meshtool/model_writer.h"

namespace {

bool ReadText(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The parsed source, or false after its line on stderr.
bool ReadSource(const char* sourcePath, picojson::value& source)
{
    std::string text;
    if (!ReadText(sourcePath, text)) {
        std::fprintf(stderr, "meshtool: %s: error: cannot read the source\n", sourcePath);
        return false;
    }
    const std::string parseError = ParseJsonText(sourcePath, text, source);
    if (!parseError.empty()) {
        std::fprintf(stderr, "meshtool: %s\n", parseError.c_str());
        return false;
    }
    return true;
}

bool WriteText(const std::filesystem::path& target, const std::string& text)
{
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
        std::fprintf(stderr, "meshtool: %s: error: cannot write the model\n", target.string().c_str());
        return false;
    }
    return true;
}

int Build(const char* sourcePath, const char* outPath)
{
    picojson::value source;
    if (!ReadSource(sourcePath, source)) {
        return 1;
    }
    std::string model;
    try {
        model = meshtool::WriteModel(source);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meshtool: %s: error: %s\n", sourcePath, error.what());
        return 1;
    }
    return WriteText(outPath, model) ? 0 : 1;
}

int Kit(const char* sourcePath, const char* outFolder)
{
    picojson::value source;
    if (!ReadSource(sourcePath, source)) {
        return 1;
    }
    std::vector<std::pair<std::string, std::string>> models;
    try {
        models = meshtool::WriteCellKit(source);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "meshtool: %s: error: %s\n", sourcePath, error.what());
        return 1;
    }
    for (const auto& [name, model] : models) {
        if (!WriteText(std::filesystem::path(outFolder) / (name + ".x"), model)) {
            return 1;
        }
    }
    return 0;
}

int Dump(const char* path)
{
    std::string text;
    if (!ReadText(path, text)) {
        std::fprintf(stderr, "meshtool: %s: error: cannot read the file\n", path);
        return 1;
    }
    std::string json;
    std::string error;
    if (!meshtool::DumpModel(text, path, json, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::fputs(json.c_str(), stdout);
    std::fputs("\n", stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "build" && argc == 4) {
        return Build(argv[2], argv[3]);
    }
    if (command == "kit" && argc == 4) {
        return Kit(argv[2], argv[3]);
    }
    if (command == "dump" && argc == 3) {
        return Dump(argv[2]);
    }
    std::fputs("usage: meshtool build SOURCE.json OUT.x | meshtool kit KIT.json FOLDER | meshtool dump FILE.x\n", stderr);
    return 2;
}
