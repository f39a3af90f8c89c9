// localize.json from untrusted bytes: the language record built from it, and the font
// specifications built from its font lists.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "base/debug_log.h"
#include "base/fonts_by_language.h"
#include "base/language_record.h"
#include "platform/fs.h"

namespace {

// A program folder of the fuzz run's own, where localize.json is read from.
std::filesystem::path ProgramFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("localize_json_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        rothmel::platform::SetProgramFolder(rothmel::platform::FromHostPath(path.string()));
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    std::ofstream(ProgramFolder() / "localize.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const INTERNATIONAL::LocalizeInfoEx info = BuildLocalizeInfo();
    for (const auto& fonts : {info.GetProportionalFonts(), info.GetCondensedFonts(), info.GetTraditionalFonts(),
                              info.GetMonospaceFonts(), info.GetConsoleFonts(), info.GetMonostepFonts()})
        BuildFontSpecFromList(info.charset, 0, 0, fonts);
    BuildMonospaceFontSpec(info);
    return 0;
}
