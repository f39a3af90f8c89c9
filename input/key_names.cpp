#include "input/key_names.h"

#include "base/archive.h"
#include "base/debug_log.h"
#include "base/json.h"
#include "base/message_table.h"
#include "input/input_devices.h"
#include "input/key_symbols.h"
#include "platform/input/scan_codes.h"
#include "platform/input/virtual_keys.h"

#include <charconv>
#include <map>
#include <mutex>
#include <unordered_map>

namespace input = platform::input;

namespace {

// --- Scan-code maps (under the input lock) ------------------------------------------------------

struct scan_entry_t {
    std::uint16_t scan;
    std::uint16_t flags;  // 2: E0 prefix
};

struct scan_maps_t {
    std::unordered_map<std::int32_t, scan_entry_t> vkToScan;
    std::unordered_map<std::uint32_t, std::int32_t> scanToVk;
    bool built = false;
};

scan_maps_t& ScanMaps()
{
    static scan_maps_t maps;
    return maps;
}

bool SkippedCode(unsigned code)
{
    return code == 0 || code == 255 || code == vk::LBUTTON || code == vk::RBUTTON || code == vk::MBUTTON ||
           code == vk::XBUTTON1 || code == vk::XBUTTON2 || (code >= vk::GAMEPAD_FIRST && code <= vk::GAMEPAD_LAST);
}

void EnsureScanMaps()
{
    std::lock_guard guard(InputLock());
    if (!ScanMaps().built) {
        BuildScanCodeMaps();
    }
}

}  // namespace

void BuildScanCodeMaps()
{
    std::lock_guard guard(InputLock());
    scan_maps_t& maps = ScanMaps();
    for (std::uint16_t scan = 0; scan < 256; ++scan) {
        for (const std::uint16_t flags : {std::uint16_t{2}, std::uint16_t{0}}) {
            const unsigned prefix = flags == 2 ? 0xE0u : 0u;
            unsigned code = input::MapVirtualKeyW(prefix * 256 + scan, input::MAPVK_VSC_TO_VK_EX);
            if (SkippedCode(code)) {
                continue;
            }
            if (code == vk::RETURN && flags == 2) {
                code = vk::NUMPADENTER;
            }
            maps.vkToScan.try_emplace(static_cast<std::int32_t>(code), scan_entry_t{scan, flags});
            maps.scanToVk.try_emplace(scan + flags * 0x10000u, static_cast<std::int32_t>(code));
        }
    }
    maps.built = true;
}

std::uint32_t ScanCodeToVirtualKey(std::uint32_t scanCode, std::uint32_t prefixFlags)
{
    EnsureScanMaps();
    std::lock_guard guard(InputLock());
    const auto& map = ScanMaps().scanToVk;
    const auto found = map.find((scanCode & 0xFFFF) + (prefixFlags & 6) * 0x10000u);
    return found == map.end() ? 0 : static_cast<std::uint32_t>(found->second);
}

key_scan_info_t GetKeyScanInfo(std::uint32_t lParam)
{
    key_scan_info_t info;
    const std::uint32_t scan = (lParam >> 16) & 0xFF;
    const bool extended = (lParam & input::KEY_LPARAM_EXTENDED) != 0;
    const unsigned mode = (lParam & input::KEY_LPARAM_DONT_CARE) != 0 ? input::MAPVK_VSC_TO_VK : input::MAPVK_VSC_TO_VK_EX;
    info.prefix = extended ? 0xE0 : 0;
    info.virtual_key = static_cast<std::int32_t>(input::MapVirtualKeyW(scan | (extended ? 0xE000u : 0u), mode));
    info.scan_key = static_cast<std::int32_t>(scan + (extended ? 0x20000u : 0u));
    return info;
}

// --- The keyboard section of local.json ---------------------------------------------------------

namespace {

constexpr char16_t kSection[] = u"keyboard";

struct key_member_t {
    std::u16string name;
    picojson::value value;
};

struct decoded_t {
    std::u16string text;
    std::int32_t state = 0;  // 1 text, 2 missing, -1 decode error
};

struct keyboard_table_t {
    std::mutex lock;
    std::atomic<std::int32_t> state{0};  // 0 not loaded, 1 loaded, -1 failed
    std::map<std::int32_t, key_member_t> members;
    std::map<std::int32_t, decoded_t> cache;
};

keyboard_table_t& KeyboardTable()
{
    static keyboard_table_t table;
    return table;
}

std::u16string Widen(const std::string& utf8)
{
    std::u16string wide;
    JsonStringToWide(utf8, wide);
    return wide;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The code a member name stands for: a key symbol or a decimal number within 32 bits.
bool MemberCode(std::string_view name, std::int32_t& code)
{
    const std::int32_t symbol = FindKeySymbol(name);
    if (symbol >= 0) {
        code = symbol;
        return true;
    }
    std::string_view digits = name.front() == '-' ? name.substr(1) : name;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), code);
    return error == std::errc{} && end == name.data() + name.size();
}

}  // namespace

void LoadKeyboardNames(const picojson::object* root)
{
    keyboard_table_t& table = KeyboardTable();
    const auto section = root != nullptr ? root->find("keyboard") : picojson::object::const_iterator{};
    if (root == nullptr || section == root->end() || !section->second.is<picojson::object>()) {
        table.state = -1;
        return;
    }
    std::map<std::int32_t, key_member_t> members;
    for (const auto& [rawName, value] : section->second.get<picojson::object>()) {
        const std::string_view name = TrimBlanks(rawName);
        if (name.empty()) {
            continue;
        }
        std::int32_t code = 0;
        if (!MemberCode(name, code)) {
            DebugPrintfW(u"Error: '%S': %s: %s: Unknown key.", "local.json", kSection, Widen(rawName).c_str());
            continue;
        }
        const auto [at, inserted] = members.try_emplace(code, key_member_t{Widen(rawName), value});
        if (!inserted) {
            DebugPrintfW(u"Error: '%S': %s: %s: Key is duplicated. (before:%s)", "local.json", kSection,
                         Widen(rawName).c_str(), at->second.name.c_str());
        }
    }
    std::lock_guard guard(table.lock);
    if (table.state == 0) {
        table.members = std::move(members);
        table.state = 1;
    }
}

namespace {

// The decoded text of a named key: state 1 text, 2 no member, -1 undecodable (empty text).
decoded_t MemberText(std::int32_t code)
{
    keyboard_table_t& table = KeyboardTable();
    std::lock_guard guard(table.lock);
    if (const auto cached = table.cache.find(code); cached != table.cache.end()) {
        return cached->second;
    }
    decoded_t decoded;
    const auto member = table.members.find(code);
    if (member == table.members.end()) {
        decoded.state = 2;
    } else {
        const HRESULT result = DecodeMessageEntry(member->second.value, decoded.text);
        if (FAILED(result)) {
            DebugPrintfW(u"Error: '%S': %s: %s: Decode error. (0x%08x)", "local.json", kSection,
                         member->second.name.c_str(), static_cast<unsigned>(result));
            decoded.text.clear();
            decoded.state = -1;
        } else {
            decoded.state = 1;
        }
    }
    table.cache[code] = decoded;
    return decoded;
}

const char16_t* BuiltinKeyName(std::uint32_t code)
{
    switch (code) {
    case 19:
        return u"Pause";
    case 96:
        return u"NumPad0";
    case 97:
        return u"NumPad1";
    case 98:
        return u"NumPad2";
    case 99:
        return u"NumPad3";
    case 100:
        return u"NumPad4";
    case 101:
        return u"NumPad5";
    case 102:
        return u"NumPad6";
    case 103:
        return u"NumPad7";
    case 104:
        return u"NumPad8";
    case 105:
        return u"NumPad9";
    case 110:
        return u"NumPadDecimal";
    case 107:
        return u"NumPadAdd";
    case 109:
        return u"NumPadSubtract";
    case 106:
        return u"NumPadMultiply";
    case 111:
        return u"NumPadDivide";
    case 195:
        return u"NumPadEnter";
    default:
        return nullptr;
    }
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0xA0 ||
           c == 0xFEFF || c == 0x3000;
}

// Matches "Left" or "Right" (any case) at `at`; the length matched, 0 for neither.
std::size_t SideWordLength(const std::u16string& text, std::size_t at)
{
    for (const std::u16string_view word : {std::u16string_view(u"left"), std::u16string_view(u"right")}) {
        if (text.size() - at < word.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            const char16_t c = text[at + i];
            same = (c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) == word[i];
        }
        if (same) {
            return word.size();
        }
    }
    return 0;
}

// Left and right variants of Windows, Shift, Ctrl and Alt show one name: a whole text of the
// form blanks, "Left" or "Right", blanks, rest gives the rest.
std::u16string WithoutSide(std::uint32_t code, const std::u16string& text)
{
    const bool sided = code == vk::LWIN || code == vk::RWIN || (code >= vk::LSHIFT && code <= vk::RMENU);
    if (!sided) {
        return text;
    }
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    const std::size_t word = SideWordLength(text, at);
    if (word == 0) {
        return text;
    }
    at += word;
    const std::size_t blanks = at;
    while (at < text.size() && IsBlank(text[at])) {
        ++at;
    }
    if (at == blanks || at == text.size()) {
        return text;
    }
    return text.substr(at);
}

std::u16string Ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::u16string HexName(const char* format, unsigned a, unsigned b)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return Ascii(buffer);
}

}  // namespace

std::int32_t FindKeySymbol(std::string_view name)
{
    static const std::unordered_map<std::string_view, std::int32_t> symbols = [] {
        std::unordered_map<std::string_view, std::int32_t> map;
        for (const key_symbol_t* row = kKeySymbols; row->name != nullptr; ++row) {
            if (*row->name != '\0') {
                map.try_emplace(row->name, row->code);
            }
        }
        return map;
    }();
    const auto found = symbols.find(name);
    return found == symbols.end() ? -1 : found->second;
}

void ResetKeyboardNames()
{
    keyboard_table_t& table = KeyboardTable();
    std::lock_guard guard(table.lock);
    table.members.clear();
    table.cache.clear();
    table.state = 0;
}

std::u16string GetKeyName(std::uint32_t lParam, std::uint32_t virtualKey)
{
    if (virtualKey == 0) {
        virtualKey = static_cast<std::uint32_t>(GetKeyScanInfo(lParam).virtual_key);
    }
    keyboard_table_t& table = KeyboardTable();
    // The section is read once the archives are indexed; until then names come without it.
    if (table.state == 0 && ArchivesReady()) {
        LoadKeyboardNames(GetLocalJsonRoot());
    }
    const decoded_t named = table.state == 1 ? MemberText(static_cast<std::int32_t>(virtualKey)) : decoded_t{};
    if (named.state == 1 && !named.text.empty()) {
        return named.text;
    }
    const bool hasMember = named.state == 1 || named.state == -1;
    if (!hasMember) {
        const char16_t* builtin = BuiltinKeyName(virtualKey);
        if (builtin != nullptr && *builtin != u'\0') {
            return builtin;
        }
    }
    const std::u16string system = input::GetKeyNameTextW(lParam);
    if (!system.empty()) {
        return WithoutSide(virtualKey, system);
    }
    if (virtualKey != 0) {
        return HexName("Vk%02X", virtualKey, 0);
    }
    const key_scan_info_t info = GetKeyScanInfo(lParam);
    const unsigned scan = static_cast<unsigned>(info.scan_key) & 0xFFFF;
    if (scan != 0) {
        return HexName("Sc%02X.%02X", scan, static_cast<unsigned>(info.prefix));
    }
    return {};
}

std::u16string GetKeyNameForVirtualKey(std::uint32_t virtualKey)
{
    if (virtualKey == vk::SHIFT) {
        virtualKey = vk::LSHIFT;
    } else if (virtualKey == vk::CONTROL) {
        virtualKey = vk::LCONTROL;
    } else if (virtualKey == vk::MENU) {
        virtualKey = vk::LMENU;
    }
    EnsureScanMaps();
    std::uint32_t lParam = 0;
    {
        std::lock_guard guard(InputLock());
        const auto& map = ScanMaps().vkToScan;
        if (const auto found = map.find(static_cast<std::int32_t>(virtualKey)); found != map.end()) {
            lParam = (static_cast<std::uint32_t>(found->second.scan) << 16) |
                     (found->second.flags == 2 ? input::KEY_LPARAM_EXTENDED : 0u);
        }
    }
    return GetKeyName(lParam, virtualKey);
}

std::u16string GetInputKeyName(std::int32_t button, std::int32_t listKind)
{
    if (button == -1) {
        return {};
    }
    LocalMessageSource* list = nullptr;
    if (listKind == 0) {
        std::lock_guard guard(InputLock());
        const bool directInput = diApplication != nullptr && diApplication->pad_device && !diApplication->xinput_pad;
        list = directInput ? &PadDInputMessages() : &PadXInputMessages();
    } else if (listKind == 1) {
        list = &PadDInputMessages();
    } else if (listKind == 2) {
        list = &PadXInputMessages();
    }
    if (list != nullptr && button >= 0) {
        const char16_t* text = GetLocalText(*list, static_cast<std::uint32_t>(button));
        if (text != nullptr && *text != u'\0') {
            return text;
        }
    }
    return Ascii(std::to_string(button));
}
