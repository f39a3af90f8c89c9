#include "battle/text/detected_kinds.h"

#include <array>
#include <string_view>

#include "battle/text/battle_texts.h"

namespace rothmel::battle {
namespace {

struct named_kind_t {
    std::uint32_t bit;
    std::int32_t text;
};

// The log names the kinds in this order, which is not the bits' order.
constexpr std::array<named_kind_t, 6> kNamedKinds{
    {{0x02, 298}, {0x04, 299}, {0x10, 301}, {0x08, 300}, {0x20, 302}, {0x40, 303}}};
constexpr std::int32_t kJoinText = 297;
constexpr std::u16string_view kSlot = u"%s";

std::u16string_view group_0_text(std::int32_t id) { return bttext_wide_text(bttext_get(0, id)).view(); }

// The join text's two slots filled with the names as they stand; the data's text is never used
// as a format, and a join text without two slots puts what is missing at its end.
std::u16string join_names(std::u16string_view join, std::u16string_view first, std::u16string_view second)
{
    std::u16string joined(join);
    std::size_t after = 0;
    for (const std::u16string_view name : {first, second}) {
        const std::size_t slot = joined.find(kSlot, after);
        if (slot == std::u16string::npos) {
            joined += name;
            after = joined.size();
            continue;
        }
        joined.replace(slot, kSlot.size(), name);
        after = slot + name.size();
    }
    return joined;
}

}  // namespace

std::u16string detected_kinds_text(std::uint32_t mask)
{
    if ((mask & 0x08) != 0)
        mask &= ~0x10u;
    std::u16string text;
    bool first = true;
    for (const named_kind_t& kind : kNamedKinds) {
        if ((mask & kind.bit) == 0)
            continue;
        const std::u16string_view name = group_0_text(kind.text);
        text = first ? std::u16string(name) : join_names(group_0_text(kJoinText), text, name);
        first = false;
    }
    return text;
}

}  // namespace rothmel::battle
