#include "presentation/hud/key_texts.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "input/input_devices.h"
#include "input/key_names.h"
#include "presentation/hud/hud_services.h"
#include "presentation/hud/hud_text.h"

namespace rothmel::Interface {

namespace {

constexpr std::int32_t kNoKey = kNoDefaultKey;
// The pad buttons the input state knows; the name lists never run longer.
constexpr std::int32_t kPadButtons = 128;
constexpr std::array<std::uint8_t, 4> kArrowKeys = {0x25, 0x26, 0x27, 0x28};
// The key texts' mode in which a row that steers names the direction keys too.
constexpr std::int32_t kGuideMode = 2;

// The defaults of the key configuration for slots 1 to 14.
constexpr default_key_binding_t kDefaults[15] = {
    {kNoKey, kNoKey}, {0xA2, 1},      {0x0D, 0},      {0x20, 2},      {kNoKey, kNoKey},
    {0xA0, 4},        {0x09, 3},      {0x20, 2},      {0x24, kNoKey}, {0x23, 5},
    {0x22, kNoKey},   {0x21, 6},      {0x2D, kNoKey}, {0x2E, kNoKey}, {kNoKey, kNoKey},
};

std::u16string default_binding_name(std::int32_t set, std::int32_t slot)
{
    if (slot < 1 || slot > 14)
        return {};
    const default_key_binding_t binding = kDefaults[slot];
    if (set == 2)
        return binding.button != kNoKey ? GetInputKeyName(binding.button, 0) : std::u16string();
    return binding.key != kNoKey ? GetKeyNameForVirtualKey(static_cast<std::uint32_t>(binding.key)) : std::u16string();
}

std::u16string bound(std::int32_t set, std::int32_t slot)
{
    const auto& name = key_binding_services().binding_name;
    return name ? name(set, slot) : default_binding_name(set, slot);
}

std::u16string joined(std::initializer_list<std::u16string> names, bool bracket)
{
    const std::vector<std::u16string> list(names);
    return join_key_names(list, bracket);
}

bool second_pad_connected()
{
    if (const auto& connected = key_binding_services().second_pad_connected)
        return connected();
    return diApplication != nullptr && diApplication->xinput_pad != nullptr;
}

// The four direction keys of set 1 when they are not the arrows; empty otherwise.
std::u16string direction_text(bool bracket)
{
    const key_binding_services_t& services = key_binding_services();
    const std::array<std::uint8_t, 4> keys = services.direction_keys ? services.direction_keys() : kArrowKeys;
    if (keys == kArrowKeys || !services.entry_name)
        return {};
    std::vector<std::u16string> names;
    bool single = true;
    for (const std::int32_t entry : {0x33, 0x32, 0x35, 0x34}) {
        names.push_back(services.entry_name(entry));
        single = single && names.back().size() == 1;
    }
    if (single)
        return names[0] + names[1] + names[2] + names[3];
    std::u16string text = names[0];
    for (std::size_t i = 1; i < names.size(); ++i)
        text += u" / " + names[i];
    return bracket ? u"(" + text + u")" : text;
}

// The key-table commands the guide's rows name: 1 fast-forward, 2 confirm, 3 act in place, 5
// diagonal steps, 6 facing, 7 command menu, 8 and 9 radar, 10 and 11 battle log.
constexpr std::int32_t kFastForwardCommand = 1;
constexpr std::int32_t kConfirmCommand = 2;
constexpr std::int32_t kActCommand = 3;
constexpr std::int32_t kDiagonalCommand = 5;
constexpr std::int32_t kFacingCommand = 6;
constexpr std::int32_t kMenuCommand = 7;

// What the key table binds for a row of the guide; empty for a row of fixed keys (the help page,
// the system menu, the screen mode), whose text the battle text table gives.
std::u16string bound_text(std::int32_t command, std::int32_t set, bool bracket)
{
    switch (command) {
    case 316: return bound(set, kConfirmCommand);
    case 317:
    case 319: return bound(set, kFacingCommand);
    case 318: {
        const std::u16string act = bound(set, kActCommand), confirm = bound(set, kConfirmCommand);
        return act.empty() || confirm.empty() ? std::u16string() : act + u" + " + confirm;
    }
    case 320: return set == 1 ? direction_text(bracket) : std::u16string();
    case 321: return bound(set, kDiagonalCommand);
    case 322: return bound(set, kFastForwardCommand);
    case 325: {
        const auto& second = key_binding_services().second_assignment;
        const std::u16string menu = bound(set, kMenuCommand);
        return set == 1 ? joined({menu, second ? second() : std::u16string()}, bracket) : menu;
    }
    case 326: return joined({bound(set, 8), bound(set, 9)}, bracket);
    case 327: return joined({bound(set, 10), bound(set, 11)}, bracket);
    default: return {};
    }
}

bool names_table_keys(std::int32_t command)
{
    return (command >= 316 && command <= 322) || (command >= 325 && command <= 327);
}

// The rows whose keys steer by a direction too: the direction keys follow the named key.
bool takes_direction(std::int32_t command) { return command == 317 || command == 321; }

std::u16string command_text(std::int32_t command, std::int32_t kind, bool bracket)
{
    const std::u16string fallback = hud_battle_text_indexed(0, command, kind);
    const std::int32_t set = kind == 2 ? 1 : kind == 3 ? 2 : 0;
    if (set == 0 || !names_table_keys(command))
        return fallback;
    if (command == 320) {
        const std::u16string keys = bound_text(command, set, bracket);
        return keys.empty() ? fallback : keys;
    }
    return bound_text(command, set, bracket);
}

// Pad-list names of the first pad replaced by the second pad's, in button order; a button
// without a name of its own ends the list.
const std::vector<key_name_rule_t>& key_text_rules()
{
    static const std::vector<key_name_rule_t> rules = [] {
        std::vector<key_name_rule_t> made;
        for (std::int32_t i = 0; i < kPadButtons; ++i) {
            const std::string number = std::to_string(i);
            const std::u16string fallback(number.begin(), number.end());
            const std::u16string pad = GetInputKeyName(i, 2);
            if (pad.empty() || pad == fallback)
                break;
            const std::u16string key = GetInputKeyName(i, 1);
            if (!key.empty() && key != fallback)
                made.push_back({key, pad});
        }
        return made;
    }();
    return rules;
}

}  // namespace

key_binding_services_t& key_binding_services()
{
    static key_binding_services_t services;
    return services;
}

default_key_binding_t default_key_binding(std::int32_t slot)
{
    return slot >= 1 && slot <= 14 ? kDefaults[slot] : default_key_binding_t{};
}

std::u16string join_key_names(std::span<const std::u16string> names, bool bracket)
{
    std::vector<std::u16string_view> added;
    std::u16string text;
    for (const std::u16string& name : names) {
        if (name.empty() || std::find(added.begin(), added.end(), std::u16string_view(name)) != added.end())
            continue;
        if (!added.empty())
            text += u" / ";
        text += name;
        added.push_back(name);
    }
    return bracket && added.size() >= 2 ? u"(" + text + u")" : text;
}

void keep_first_alternative(std::u16string& text)
{
    const std::size_t slash = text.find(u'/');
    if (slash == std::u16string::npos || slash + 1 >= text.size())
        return;
    std::size_t start = slash;
    while (start > 0 && is_hud_space(text[start - 1]))
        --start;
    text.erase(start);
}

std::u16string key_text(std::int32_t command, std::int32_t kind, std::int32_t mode, bool first_only)
{
    const bool combo = mode != 0 && (kind == 2 || kind == 3) && takes_direction(command);
    std::u16string text = command_text(command, kind, combo);
    if (text.empty())
        return u"-";
    const bool second_pad = kind == 3 && second_pad_connected();
    const std::int32_t combo_kind = mode == 1 ? 0 : kind;
    if (first_only)
        keep_first_alternative(text);
    if (const std::u16string directions = combo ? command_text(320, combo_kind, true) : std::u16string();
        !directions.empty())
        text += u" + " + directions;
    if (second_pad)
        replace_key_names(text, key_text_rules());
    return text;
}

std::optional<std::u16string> input_key_text(std::int32_t id, std::int32_t kind, bool a, bool b)
{
    std::u16string text;
    if (id < 1000)
        text = bound(kind == 2 ? 1 : kind == 3 ? 2 : 255, id);
    else if (id < 2000)
        text = key_text(id - 685, kind, a ? 0 : 2, b);
    else
        text = key_text(id - 1685, kind, 2, false);
    if (text.empty())
        return std::nullopt;
    return text;
}

std::u16string guide_cell_text(std::int32_t text_id, std::int32_t column)
{
    if (text_id == 315 || column == 0)
        return hud_battle_text_indexed(0, text_id, column);
    // The rows that steer name the direction keys after their key.
    return key_text(text_id, column, kGuideMode, false);
}

}  // namespace rothmel::Interface
