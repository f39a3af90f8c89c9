/*
 * Handles a script's save request and prints the save state for debugging. ScriptSave turns away
 * requests during replay or from nested scripts, resets the scene's per-save-point data, and
 * passes title and label to the shell's store_save_point service. The label is also kept in the
 * shared SavePointState. DumpSaveState goes the other way: it fetches the stored header from the
 * shell, decodes it through HeaderView, then logs flags, processes and scene text.
 */
#include "script/scene/save_point.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/process.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "script/scene/message_record.h"
#include "script/scene/scene_state.h"
#include "script/host/script_system.h"
#include "script/host/script_text.h"

namespace {

// Number of the system flag that ScriptSave tests; while it is zero, no save point is stored.
constexpr int kFlagSaveEnable = 1;
constexpr const char* kRule = "--------------------------------------------";

// Where the dump's fields lie in the save-point header.
constexpr std::size_t kHeaderBytes = 272;
// Offsets are in bytes, but kTitleUnits counts 16-bit units. The last fields join without gaps: 80
// + 64 * 2 = 208, 208 + 32 = 240, and 240 + 32 = 272, which is kHeaderBytes.
constexpr std::size_t kSizeAt = 0;
constexpr std::size_t kVersionAt = 4;
constexpr std::size_t kProgramVersionAt = 12;
constexpr std::size_t kProductAt = 16;
constexpr std::size_t kProductBytes = 64;
constexpr std::size_t kTitleAt = 80;
constexpr std::size_t kTitleUnits = 64;
constexpr std::size_t kScriptAt = 208;
constexpr std::size_t kScriptBytes = 32;
constexpr std::size_t kLabelAt = 240;
constexpr std::size_t kLabelBytes = 32;

// Range of the first half of a UTF-16 surrogate pair.
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// At most `units` of the text, one fewer when the last would be the first half of a pair.
std::u16string_view CutWide(std::u16string_view text, std::size_t units)
{
    if (text.size() <= units)
        return text;
    // Needs units of at least 1, since the last kept unit is inspected. Cutting 'a', 'b' and a
    // pair to 3 units would split the pair, so 2 remain.
    return text.substr(0, IsHighSurrogate(text[units - 1]) ? units - 1 : units);
}

// The saved header with its fields read inside their bounds, whatever the buffer holds.
class HeaderView {
public:
    // Short input is padded with zeros and long input cut, so the offsets above stay inside the
    // buffer; an empty vector reads as zeros and empty texts.
    explicit HeaderView(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) { bytes_.resize(kHeaderBytes, 0); }

    std::uint32_t U32(std::size_t at) const
    {
        std::uint32_t value = 0;
        // Copied rather than read through a cast pointer, which would need alignment the byte
        // buffer does not promise.
        std::memcpy(&value, bytes_.data() + at, sizeof value);
        return value;
    }

    std::string Narrow(std::size_t at, std::size_t bytes) const
    {
        const char* field = reinterpret_cast<const char*>(bytes_.data() + at);
        // strnlen stops at the field's end, so a field without a terminator gives its full width
        // instead of running into the next one.
        return std::string(field, strnlen(field, bytes));
    }

    // UTF-8 up to its terminator, without a character the field's end cuts off.
    std::string Utf8(std::size_t at, std::size_t bytes) const
    {
        std::string text = Narrow(at, bytes);
        std::size_t start = text.size();
        // Steps back over continuation bytes (10xxxxxx), leaving start just after the last lead or
        // ASCII byte.
        while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(text[start - 1]);
            // The lead byte tells how long its character should be. A field ending in E3 81 has 2
            // of 3 bytes, so both are dropped.
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (text.size() - (start - 1) < length)
                text.resize(start - 1);
        }
        return text;
    }

    std::u16string Wide(std::size_t at, std::size_t units) const
    {
        std::u16string text;
        for (std::size_t i = 0; i < units; ++i) {
            const auto unit = static_cast<char16_t>(bytes_[at + 2 * i] | bytes_[at + 2 * i + 1] << 8);
            if (unit == 0)
                return text;
            text.push_back(unit);
        }
        // Reached when no terminator was found. The last unit is given up as if it were the
        // terminator's place: 64 units become 63, or 62 when the 63rd is a high surrogate.
        return std::u16string(CutWide(text, units - 1));
    }

private:
    std::vector<std::uint8_t> bytes_;
};

void DumpHeader()
{
    const HeaderView header(rothmel::app::CallOr(rothmel::app::ShellServices().menus.save_point_header,
                                                 std::vector<std::uint8_t>()));
    DebugPrintf("AutoSave   : %s", WideToThread(header.Wide(kTitleAt, kTitleUnits)).c_str());
    DebugPrintf("%s", kRule);
    DebugPrintf("size       : %u", header.U32(kSizeAt));
    DebugPrintf("version    : %u", header.U32(kVersionAt));
    const std::uint32_t program = header.U32(kProgramVersionAt);
    // Packed as 8, 8 and 16 bits: 0x01020003 prints as 1.2.3.
    DebugPrintf("ProductVer : %u.%u.%u", program >> 24, (program >> 16) & 0xFF, program & 0xFFFF);
    DebugPrintf("ProductName: %s", header.Narrow(kProductAt, kProductBytes).c_str());
    DebugPrintf("filename   : %s", header.Utf8(kScriptAt, kScriptBytes).c_str());
    DebugPrintf("label      : %s", header.Narrow(kLabelAt, kLabelBytes).c_str());
}

void DumpFlags()
{
    std::string line = "Flags      :";
    for (int number = 0; number < kSystemFlagCount; ++number) {
        const SystemFlagInfo* info = GetSystemFlagInfo(number);
        if (info != nullptr && info->name != nullptr && GetSystemFlag(number) != 0)
            line.append(" ").append(info->name);
    }
    // Replaying is held in SceneState rather than in a system flag, so it is added by hand.
    if (SceneState.replaying)
        line += " Loading";
    DebugPrintf("%s", line.c_str());
    DebugPrintf("%s", "");
}

void DumpProcesses()
{
    const std::vector<CProcess*>& processes = ProcessList();
    const ScriptSystem* system = GetScriptSystem();
    // Depth 0 without a script system also protects the loop below, which touches system just
    // while level is under depth.
    const std::size_t depth = system ? system->call_stack.size() : 0;
    DebugPrintf("ProcessStack: %d", static_cast<int>(processes.size()));
    DebugPrintf("ScriptStack: %d", static_cast<int>(depth));
    DebugPrintf("%s", kRule);
    std::string indent;
    std::size_t level = 0;
    for (const CProcess* process : processes) {
        // Pairs processes named "Script" with call stack entries in order; other processes use up
        // no entry. With two such processes and one entry, the second prints its name alone.
        if (process->name == "Script" && level < depth) {
            const ScriptStackEntry& entry = system->call_stack[level++];
            DebugPrintf("%s|- %s \"%s\" [%s]", indent.c_str(), process->name.c_str(),
                        WideToThread(entry.base_name).c_str(), entry.label.c_str());
        } else {
            DebugPrintf("%s|- %s", indent.c_str(), process->name.c_str());
        }
        indent += "  ";
    }
}

// Called with a depth of at least 2, so level 0 is the script asking to save and level 1 its
// caller. Null names and labels are logged as empty text.
void WarnNestedSave(int depth)
{
    const char16_t* top = GetStackScriptName(0);
    const char16_t* caller = GetStackScriptName(1);
    const char* topLabel = GetStackLabel(0);
    const char* callerLabel = GetStackLabel(1);
    DebugPrintf("Save: warning. save nest(%d) \"%s\" [%s]", depth, WideToThread(top ? top : u"").c_str(),
                topLabel ? topLabel : "");
    DebugPrintf("                     caller \"%s\" [%s]", WideToThread(caller ? caller : u"").c_str(),
                callerLabel ? callerLabel : "");
}

}  // namespace

SavePointState& GetSavePointState()
{
    static SavePointState state;
    return state;
}

std::u16string SavePointTitle(std::u16string_view title)
{
    // Drops one leading '*' before cutting, so the mark takes no room: "*Prologue" becomes
    // "Prologue", "**A" becomes "*A".
    if (!title.empty() && title.front() == u'*')
        title.remove_prefix(1);
    return std::u16string(CutWide(title, kMaxSaveTitle));
}

void ScriptSave(std::u16string_view title, std::string_view label, bool autoSave)
{
    if (SceneState.replaying)
        return;
    const ScriptSystem* system = GetScriptSystem();
    const int depth = system ? static_cast<int>(system->call_stack.size()) : 0;
    // Returns before the resets below, so a refused nested save leaves the choices and page
    // counter of the running scene intact.
    if (depth >= 2) {
        WarnNestedSave(depth);
        return;
    }
    // These resets come before the flag test, so they happen even while saving is disabled.
    SceneState.recorded_choices.clear();
    // Notes whether the caller gave a label, which can no longer be told once the stack label
    // fills in below.
    GetSavePointState().no_label = label.empty();
    SceneState.page_counter = 0;
    if (GetSystemFlag(kFlagSaveEnable) == 0)
        return;
    const char* topLabel = GetStackLabel(0);
    const std::string stored = label.empty() ? std::string(topLabel ? topLabel : "") : std::string(label);
    std::array<char, 32>& saved = GetSavePointState().saved_label;
    // Clearing first and copying at most 31 characters keeps a terminator and no remains of a
    // longer old label. A 40-character label is cut here, while store_save_point gets it whole.
    saved.fill('\0');
    stored.copy(saved.data(), saved.size() - 1);
    rothmel::app::CallIf(rothmel::app::ShellServices().menus.store_save_point, SavePointTitle(title), stored,
                         autoSave);
}

void DumpSaveState()
{
    DumpHeader();
    DumpFlags();
    DumpProcesses();
    DebugPrintf("%s", "");
    DebugPrintf("%s", "ScreenInfo");
    DebugPrintf("%s", kRule);
    DumpSceneTextState(GetSceneTextState());
    DebugPrintf("%s", "");
}
