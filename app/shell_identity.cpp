/*
 * Forwards to the shared file-name and message tables, and keeps the launcher settings in one
 * static that every caller shares.
 */
#include "app/shell_identity.h"

#include "base/file_names.h"
#include "base/message_table.h"

namespace rothmel::app {

std::u16string WritableFolder() { return CreateSaveFileName(0, u""); }

std::u16string SystemText(std::uint32_t n) { return GetLocalTextOrEmpty(SystemMessages(), n); }

launcher_settings_t& LauncherSettings()
{
    static launcher_settings_t settings;
    return settings;
}

}  // namespace rothmel::app
