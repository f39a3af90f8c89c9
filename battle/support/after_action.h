// What follows every action of the player, one piece per step of the driver: the floor objects
// lying where the player (or anything else) touched are gathered, handled one per step (an item
// stepped on is picked up, a trap goes off, anything else is named in the battle log), the move
// is finished (the round a trap interrupted goes on, then the turn is acknowledged so that the
// driver takes input again) and the state is refreshed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/act/order.h"
#include "battle/support/battle_main.h"
#include "battle/text/battle_message.h"

namespace rothmel::battle {

namespace unit {
class litem_t;
class lower_t;
class ltrap_t;
class player_unit_t;
class unit_t;
}  // namespace unit

// The pipeline's phases (main_t::post_phase).
inline constexpr std::int32_t kGatherPhase = 0;
inline constexpr std::int32_t kHandlePhase = 1;
inline constexpr std::int32_t kEndOfMovePhase = 2;
inline constexpr std::int32_t kRefreshPhase = 3;
inline constexpr std::int32_t kIdlePhase = 4;

// Game variable: while set, the next cell the player arrives on is not examined.
inline constexpr std::uint32_t kSkipExaminationVariable = 40;

// Battle log messages of the floor objects.
inline constexpr std::int32_t kItemTakenMessage = 9;
inline constexpr std::int32_t kItemLiesMessage = 109;
inline constexpr std::int32_t kTrapLiesMessage = 110;
inline constexpr std::int32_t kAvoidableTrapLiesMessage = 111;

// The driver takes input only while the battle's current turn pair is the acknowledged one.
bool turn_acknowledged(const system_t& system);

// The type word of an object's record (3-5 and 12 traps, 6-11 items); 0 without a record.
std::int32_t object_kind(const unit::lower_t& object);
// Objects whose record says so are passed over by the pipeline.
bool ignored_by_pipeline(const unit::lower_t& object);
// The cell the player was last examined on (-1 asks for a fresh look).
void note_examined_cell(system_t& system, std::int32_t cell);

// The battle log lines of one handled object, about the player.
class log_collector_t {
public:
    struct line_t {
        std::u16string text;
        // The first line of a message: removing the last message goes back to it.
        bool group_start = false;
    };

    explicit log_collector_t(serial_t subject) : subject_(subject) {}

    // The object's description: 109 for items, 111 for avoidable traps, 110 for other traps.
    void describe(const unit::lower_t& object);
    // Every text of the message, each with the names put in by fill.
    void add_message(std::int32_t message, const std::function<void(bttext_message_t&)>& fill);
    // Removes the lines back to and including the last first line.
    void drop_last_message();
    void clear() { lines_.clear(); }
    // The lines become log lines about the subject at the end of the orders; the collector is
    // empty afterwards.
    void flush(act::order_list_t& orders);
    const std::vector<line_t>& lines() const { return lines_; }

private:
    void add_text(std::u16string text, bool group_start) { lines_.push_back({std::move(text), group_start}); }

    serial_t subject_;
    std::vector<line_t> lines_;
};

// Orders about floor objects: a sound on the unit, and the object's actor erased.
std::shared_ptr<act::order_t> sound_on(const unit::unit_t& unit, const char16_t* name);
std::shared_ptr<act::order_t> erase_object_actor(const unit::lower_t& object);

// An item lying on the floor that nobody may take: one worn by someone, or one the belongings
// refuse.
bool item_refused(const item_t& item);

// Puts the item lying on the floor into the belongings: its actor and its floor entry go, the
// pick-up sounds and the lines become message 9 with the item's name. The belongings index of
// the item taken; -1 when it is refused (nothing changes then).
std::int32_t pick_up_item(main_t& driver, unit::litem_t& item, unit::player_unit_t& player, log_collector_t& lines,
                          act::order_list_t& orders);

// The trap under the player goes off as if stepped on (the player chose to use it): its lines and
// orders play at once. Whether it went off.
bool set_off_trap(main_t& driver, unit::ltrap_t& trap, unit::player_unit_t& player);

// The round an interrupted step left open goes on (true), else the turn is acknowledged.
bool end_of_move_checks(main_t& driver);

// Fills the driver's question box and the battle's pick-up hook; the hook answers nothing once
// the driver is gone.
void install_after_action(main_t& driver);

}  // namespace rothmel::battle
