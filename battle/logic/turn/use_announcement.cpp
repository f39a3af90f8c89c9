/*
 * Builds the log line that announces a use, or says that there is none yet or none at all.
 * announce_use settles the cases in a fixed order, and the first that applies decides; the flag
 * bits of the record come last, in flagged_line. The lines naming a skill are put together from a
 * plain text by filling in the user and then the skill's name.
 */
#include "battle/logic/turn/use_announcement.h"

#include "battle/text/battle_message.h"
#include "battle/text/battle_texts.h"
#include "battle/text/object_names.h"
#include "battle/unit/unit.h"
#include "battle/unit/unit_messages.h"
#include "battle/logic/turn/use_rows.h"
#include "zentlib/data/record_fields.h"

namespace rothmel::battle::logic {

namespace {

constexpr std::int32_t kAlternativeText = 116;
constexpr std::int32_t kDiscardText = 117;
constexpr std::int32_t kResponseText = 118;
constexpr std::int32_t kTrapNamedText = 119;
constexpr std::int32_t kSpecialText = 120;
constexpr std::int32_t kPartyText = 175;
constexpr std::int32_t kOpponentText = 176;
constexpr std::int32_t kNamedSourceText = 262;

std::u16string_view name_of(std::int32_t id) { return bttext_wide_text(bttext_get(1, id)).view(); }

// Bit 0 of byte 0x54 rules the trap form out, in step with flagged_line, which tests that bit
// before the trap bit.
bool trap_named(const info::skillinf_t& row)
{
    return (byte_at(row, 0x54) & 0x01) == 0 && (byte_at(row, 0x55) & 0x04) != 0;
}

// A non-zero named id takes the place of the user's own name in the line.
bttext_message_t& put_user(bttext_message_t& message, const unit::unit_t& user, std::int32_t named_id)
{
    return named_id != 0 ? bttext_put_unit(message, named_id) : bttext_put_unit_of(message, user);
}

log_text_t skill_line(std::int32_t text, const unit::unit_t& user, std::int32_t named_id, const info::skillinf_t& row)
{
    bttext_message_t message = bttext_plain_text(text, 0);
    put_user(message, user, named_id);
    if (trap_named(row))
        bttext_replace_tag(message, bttext_tag_trap, name_of(row.id), kTrapColour);
    else
        bttext_put_skill(message, row.id);
    return unit::shared_text(message.text);
}

// The line the flags of a named skill pick; none when no flag asks for one.
std::optional<log_text_t> flagged_line(const unit::skill_use_t& use, const unit::unit_t& user,
                                       const info::skillinf_t& row)
{
    // The top byte of the id selects this case: 0x14000007 shifted right by 24 gives 0x14. The
    // line then names the user, the use's name id and the skill, and the flags below are not
    // looked at.
    if ((static_cast<std::uint32_t>(row.id) >> 24) == 0x14 && use.name_id != 0) {
        bttext_message_t message = bttext_plain_text(kNamedSourceText, 0);
        bttext_put_unit_of(message, user);
        bttext_replace_tag(message, bttext_tag_str, name_of(use.name_id), nullptr);
        bttext_put_skill(message, row.id);
        return unit::shared_text(message.text);
    }
    // From here on the order is the priority: a record with several of these bits set gets the
    // text of the first one tested.
    if ((byte_at(row, 0x54) & 0x01) != 0)
        return skill_line(kSpecialText, user, 0, row);
    // One flag, two texts: a user with a non-zero friendly byte gets the party's, the others the
    // opponent's.
    if ((byte_at(row, 0x51) & 0x10) != 0)
        return skill_line(unit::friendly_byte(user.sides) != 0 ? kPartyText : kOpponentText, user, 0, row);
    if ((byte_at(row, 0x55) & 0x01) != 0)
        return skill_line(kResponseText, user, 0, row);
    if ((byte_at(row, 0x55) & 0x04) != 0)
        return skill_line(kTrapNamedText, user, 0, row);
    return std::nullopt;
}

}  // namespace

log_text_t unit_line(std::int32_t text, const unit::unit_t& unit, std::int32_t named_id)
{
    bttext_message_t message = bttext_plain_text(text, 0);
    put_user(message, unit, named_id);
    return unit::shared_text(message.text);
}

// The sign of message_id decides first: a positive one is the text to use, a negative one silences
// the use, and 0 lets the skill and its record decide.
announcement_t announce_use(const unit::skill_use_t& use, unit::unit_t& user, const info::skillinf_t& effective)
{
    if (use.message_id > 0)
        return {skill_line(use.message_id, user, use.name_id, effective)};
    if (use.message_id < 0)
        return {};
    // The kind and the text to show later are read from the use's skill and not from the effective
    // record, which may be the item's.
    if (use.skill->kind == kThrownKind)
        return {std::nullopt, false, fields::read_at<std::int32_t>(*use.skill, 0x24)};
    if (use.alt_message == 1)
        return {skill_line(kAlternativeText, user, use.name_id, effective)};
    // Tested ahead of the empty name, so a record without a name still gets this line.
    if ((byte_at(effective, 0x54) & 0x80) != 0)
        return {skill_line(kDiscardText, user, use.name_id, effective)};
    if (name_of(effective.id).empty())
        return {};
    // A postponed use carries no line here, even if flagged_line would have picked one.
    if ((byte_at(effective, 0x57) & 0x80) != 0)
        return {std::nullopt, true};
    return {flagged_line(use, user, effective)};
}

}  // namespace rothmel::battle::logic
