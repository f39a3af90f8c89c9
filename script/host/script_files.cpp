/*
 * Maps script names to paths and reads script files whole. Names that come from scripts or saves
 * go through the contained variant, whose empty result ReadScriptFile refuses like a missing file.
 */
#include "script/host/script_files.h"

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"
#include "platform/fs.h"

std::u16string ScriptFilePath(std::u16string_view name)
{
    // A view need not end in a zero, and CreateFileName takes a plain pointer.
    const std::u16string copy(name);
    return CreateFileName(kScriptFileKind, copy.c_str());
}

bool IsContainedScriptName(std::u16string_view name)
{
    return IsConfinedName(name);
}

std::u16string ContainedScriptFilePath(std::u16string_view name, const char* caller)
{
    if (!IsContainedScriptName(name)) {
        DebugPrintfW(u"error: %S: script name leaves the script folder. %s", caller,
                     std::u16string(name).c_str());
        return {};
    }
    return ScriptFilePath(name);
}

std::u16string ScriptLogPath(std::u16string_view path)
{
    return LocalizedHostPath(rothmel::platform::IsAbsolutePath(path) ? std::u16string(path) : ScriptFilePath(path));
}

bool ReadScriptFile(const char16_t* path, std::vector<char>& data)
{
    // Cleared before any check, so a failed read leaves no bytes of an earlier script behind.
    data.clear();
    if (!path || !*path)
        return false;
    std::uint32_t size = 0;
    local_bytes_t buffer = LoadFile(path, &size);
    if (!buffer || size == 0)
        return false;
    data.assign(reinterpret_cast<const char*>(buffer.get()),
                reinterpret_cast<const char*>(buffer.get()) + size);
    return true;
}
