// meshtool build SOURCE.json OUT.x: writes a model from its JSON source.
// meshtool kit KIT.json FOLDER: writes a field's wall models (<name>_01a.x ..) from a cell kit.
// meshtool dump FILE.x: describes a .x file (text, binary or compressed) as JSON on stdout; a file
// the reader or the game's mesh checks refuse gives its "path(line): error: ..." line on stderr
// and exit code 1.
// meshtool convert [--binary | --compressed] [--doubles] FILE.x OUT.x: writes any .x file again
// as text (the default), binary or compressed, with 64-bit floats for --doubles.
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
#include "platform/gfx/xfile/xfile_writer.h"
#include "tools/meshtool/model_writer.h"

namespace {

bool ReadFile(const char* path, std::string& bytes, const char* what)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "meshtool: %s: error: cannot read the %s\n", path, what);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFile(const char* outPath, const std::string& content, const char* what)
{
    const std::filesystem::path target(outPath);
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path());
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) {
        std::fprintf(stderr, "meshtool: %s: error: cannot write the %s\n", outPath, what);
        return false;
    }
    return true;
}

// The parsed source, or false after its line on stderr.
bool ReadSource(const char* sourcePath, picojson::value& source)
{
    std::string text;
    if (!ReadFile(sourcePath, text, "source")) {
        return false;
    }
    const std::string parseError = ParseJsonText(sourcePath, text, source);
    if (!parseError.empty()) {
        std::fprintf(stderr, "meshtool: %s\n", parseError.c_str());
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
    return WriteFile(outPath, model, "model") ? 0 : 1;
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
        const std::string target = (std::filesystem::path(outFolder) / (name + ".x")).string();
        if (!WriteFile(target.c_str(), model, "model")) {
            return 1;
        }
    }
    return 0;
}

int Dump(const char* path)
{
    std::string text;
    if (!ReadFile(path, text, "file")) {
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

// Options, then the file to read and the file to write.
int Convert(int count, char** arguments)
{
    namespace xf = rothmel::gfx::xfile;
    xf::write_options_t options;
    int at = 0;
    for (; at < count && arguments[at][0] == '-'; ++at) {
        const std::string option = arguments[at];
        if (option == "--binary") {
            options.form = xf::file_form::binary;
        } else if (option == "--compressed") {
            options.form = xf::file_form::compressed;
        } else if (option == "--doubles") {
            options.doubles = true;
        } else {
            return 2;
        }
    }
    if (count - at != 2) {
        return 2;
    }
    const char* path = arguments[at];
    const char* outPath = arguments[at + 1];
    std::string text;
    if (!ReadFile(path, text, "file")) {
        return 1;
    }
    xf::document_t document;
    std::string error;
    if (!xf::ParseDocument(text, xf::StandardTemplates(), path, document, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string written;
    if (!xf::WriteDocument(document, options, written, error)) {
        std::fprintf(stderr, "meshtool: %s: error: %s\n", path, error.c_str());
        return 1;
    }
    return WriteFile(outPath, written, "file") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "convert") {
        const int result = Convert(argc - 2, argv + 2);
        if (result != 2) {
            return result;
        }
    }
    if (command == "build" && argc == 4) {
        return Build(argv[2], argv[3]);
    }
    if (command == "kit" && argc == 4) {
        return Kit(argv[2], argv[3]);
    }
    if (command == "dump" && argc == 3) {
        return Dump(argv[2]);
    }
    std::fputs("usage: meshtool build SOURCE.json OUT.x | meshtool kit KIT.json FOLDER | meshtool dump FILE.x |\n"
               "       meshtool convert [--binary | --compressed] [--doubles] FILE.x OUT.x\n",
               stderr);
    return 2;
}
