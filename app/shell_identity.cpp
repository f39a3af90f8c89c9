#include "app/shell_identity.h"

#include "base/file_names.h"
#include "base/registry_settings.h"
#include "platform/fs.h"

namespace rothmel::app {
namespace {

void ReadDword(const char16_t* name, std::int32_t& value)
{
    std::int32_t v = 0;
    if (ReadRegistryValue(u"main", name, &v, sizeof v, nullptr)) value = v;
}

}  // namespace

std::u16string ProductTitle()
{
    std::u16string path = platform::GetProgramFilePath();
    std::u16string name = path.substr(platform::FileNamePosition(path));
    auto dot = name.rfind(u'.');
    return dot == std::u16string::npos ? name : name.substr(0, dot);
}

program_version_t ProgramVersion() { return program_version_t{}; }

std::u16string LegalNotice() { return u"(C) QuillfenWorks"; }

std::u16string WritableFolder() { return CreateSaveFileName(0, u""); }

std::u16string LocalText(const char*, std::int32_t, const char16_t* builtIn) { return builtIn ? builtIn : u""; }

shell_settings_t& ShellSettings()
{
    static shell_settings_t s;
    return s;
}

void ReadShellSettings()
{
    auto& s = ShellSettings();
    ReadDword(u"PauseInactive", s.pauseInactive);
    ReadDword(u"CaptureFormat", s.captureFormat);
    ReadDword(u"CursorAutoMove", s.cursorAutoMove);
    ReadDword(u"CursorSpeed", s.cursorSpeed);
    if (s.cursorSpeed < 1) s.cursorSpeed = 1;
    ReadDword(u"CursorImage", s.cursorImage);
    ReadDword(u"FullScreenDisguiseType", s.fullScreenDisguiseType);
    ReadDword(u"BtlTextVisible", s.btlTextVisible);
    ReadDword(u"MipMap", s.mipMap);
    ReadDword(u"HWCursor", s.hwCursor);
}

}  // namespace rothmel::app
