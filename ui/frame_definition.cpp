/*
 * Decodes the menu frame geometry once and hands the same table to every later caller. A missing
 * file and one of the wrong length both end in the all-zero table, so callers need no error path.
 */
#include "ui/frame_definition.h"

#include "base/debug_log.h"
#include "base/file_names.h"
#include "base/localized_path.h"

namespace rothmel::menu2 {

frame_definition_t ParseFrameDefinition(std::span<const std::uint8_t> bytes)
{
    frame_definition_t values{};
    if (bytes.size() != kFrameDefinitionBytes) {
        DebugPrintf("error: mainFrame size error. %d != %d", static_cast<int>(kFrameDefinitionBytes),
                    static_cast<int>(bytes.size()));
        return values;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint8_t* b = bytes.data() + i * 4;
        // Built byte by byte, so neither host byte order nor alignment matters: 19 00 00 00 gives
        // 25, FE FF FF FF gives -2.
        values[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                              static_cast<std::uint32_t>(b[2]) << 16 |
                                              static_cast<std::uint32_t>(b[3]) << 24);
    }
    return values;
}

const frame_definition_t& GetMainFrameDefinition()
{
    // The first call runs the lambda; a failed load is kept too and not retried.
    static const frame_definition_t definition = [] {
        std::uint32_t size = 0;
        const local_bytes_t file = LoadFile(CreateFileName(4, u"mainFrame.dat"), &size);
        if (!file) return frame_definition_t{};
        return ParseFrameDefinition(std::span<const std::uint8_t>(file.get(), size));
    }();
    return definition;
}

}  // namespace rothmel::menu2
