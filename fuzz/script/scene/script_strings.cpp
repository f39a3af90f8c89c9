// Texts that scripts hand to the scene's string parsers: the first byte picks a parser of the
// table, the rest is its text. No parser fails on any text, and each stays within its limits.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/debug_log.h"
#include "script/scene/choice_menu.h"
#include "script/sprite/scene_list.h"
#include "script/scene/scene_picture_api.h"
#include "script/scene/scene_rig2d.h"

namespace {

// A frame sequence definition: each character adds at most one range of frames.
void ParseSequenceDefinition(std::string_view text)
{
    std::vector<AnimeFrameStep> steps;
    ParseFrameSequence(text, steps);
    if (steps.size() > (text.size() + 1) * (static_cast<std::size_t>(kMaxSequenceRange) + 1))
        std::abort();
}

// A voice list of a reaction, read as UTF-16: no name is empty or holds a separator.
void ParseVoiceList(std::string_view text)
{
    std::u16string wide(text.size() / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<std::uint8_t>(text[2 * i]) |
                                        static_cast<std::uint8_t>(text[2 * i + 1]) << 8);
    for (const std::u16string& name : SplitVoiceList(CutWide(wide, kReactionVoiceUnits))) {
        if (name.empty() || name.find_first_of(u" ,/") != std::u16string::npos)
            std::abort();
    }
}

constexpr std::size_t kParamDisplayLimit = 4095;

// A `_param` text, read as UTF-16: the marks stay inside the text, the display text keeps within
// the format buffer and ends on a whole character, and a shortcut gives at most two key codes.
void ParseParamMarks(std::string_view text)
{
    std::u16string wide(text.size() / 2, u'\0');
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<std::uint8_t>(text[2 * i]) |
                                        static_cast<std::uint8_t>(text[2 * i + 1]) << 8);
    const ParamMarks marks = ReadParamMarks(wide);
    if (marks.discard)
        return;
    if (marks.rest.data() < wide.data() || marks.rest.data() + marks.rest.size() > wide.data() + wide.size())
        std::abort();
    const std::u16string shown = ParamDisplayText(marks);
    if (shown.empty() || shown.size() > kParamDisplayLimit || (shown.back() >= 0xD800 && shown.back() <= 0xDBFF))
        std::abort();
    if (ShortcutKeyCodes(marks.key).size() > 2)
        std::abort();
}

struct StringParser {
    const char* command;
    void (*parse)(std::string_view text);
};

constexpr StringParser kParsers[] = {
    {"_setanime", ParseSequenceDefinition},
    {"_r2d_touch", ParseVoiceList},
    {"_param", ParseParamMarks},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    debugLogEnabled = 0;
    if (size == 0)
        return 0;
    const StringParser& parser = kParsers[data[0] % std::size(kParsers)];
    parser.parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
