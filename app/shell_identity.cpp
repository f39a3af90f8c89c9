#include "app/shell_identity.h"

#include <string_view>

#include "app/platform_services.h"
#include "base/file_names.h"
#include "base/message_table.h"

namespace rothmel::app {

std::u16string WritableFolder() { return CreateSaveFileName(0, u""); }

std::u16string SystemText(std::uint32_t n) { return GetLocalTextOrEmpty(SystemMessages(), n); }

std::u16string LocalText(const char* list, std::uint32_t n, const char16_t* builtIn)
{
    const std::string_view name = list ? list : "";
    LocalMessageSource* source = name == "app"          ? &AppMessages()
                                 : name == "system"     ? &SystemMessages()
                                 : name == "saveload"   ? &SaveLoadMessages()
                                 : name == "pad_dinput" ? &PadDInputMessages()
                                 : name == "pad_xinput" ? &PadXInputMessages()
                                                        : nullptr;
    const char16_t* text = source ? GetLocalText(*source, n) : nullptr;
    return text ? text : builtIn ? builtIn : u"";
}

std::u16string ProductTitle() { return GetProductTitle(); }

launcher_settings_t& LauncherSettings()
{
    static launcher_settings_t settings;
    return settings;
}

}  // namespace rothmel::app
