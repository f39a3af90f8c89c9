// The question of a trap that leads off the floor, and leaving by it.
#include <string>
#include <string_view>

#include "base/debug_log.h"
#include "battle/support/trap_touch.h"
#include "battle/text/battle_texts.h"
#include "battle/unit/player_unit.h"
#include "presentation/hud/hud_services.h"
#include "zentlib/store/game_store.h"
#include "zentlib/store/status_record.h"

namespace rothmel::battle {

namespace {

constexpr char16_t kQuestionSound[] = u"se001";

// Group-0 texts of the questions: the question and the label of its yes row.
struct exit_question_t {
    std::int32_t question = 0;
    std::int32_t yes_label = 0;
    // The log message while the question is open; 0 for none.
    std::int32_t message = 0;
};

constexpr exit_question_t kFallQuestion{29, 30, 0};
constexpr exit_question_t kRescueQuestion{25, 26, 166};
constexpr exit_question_t kExitQuestion{23, 24, 135};
constexpr exit_question_t kNextQuestion{21, 22, 134};
constexpr std::int32_t kPlainYesLabel = 1;

std::u16string group0_text(std::int32_t id)
{
    return std::u16string(bttext_wide_text(bttext_get(0, id)).view());
}

exit_question_t question_for(std::int32_t category, std::int32_t destination)
{
    if (category == kFallTrap || category == kFallSkillTrap)
        return kFallQuestion;
    if (destination == kRescueDestination)
        return kRescueQuestion;
    if (destination == kExitDestination || destination == kRetreatDestination)
        return kExitQuestion;
    return kNextQuestion;
}

// The question names the player where it holds "%s"; the text is data, never a format.
std::u16string with_player_name(std::u16string text, const unit::player_unit_t& player)
{
    const std::size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, player.name());
    return text;
}

}  // namespace

std::weak_ptr<void> ask_trap_exit(main_t& driver, const trap_info_t& trap, std::int32_t destination,
                                  unit::player_unit_t& player, log_collector_t& lines)
{
    set_ivalue(kTrapExitMarkVariable, trap.category == kFallSkillTrap ? 1 : 0);
    const exit_question_t asked = question_for(trap.category, destination);
    std::u16string yes_label = group0_text(asked.yes_label);
    if (yes_label.empty())
        yes_label = group0_text(kPlainYesLabel);
    // The answer reaches nothing once the driver is gone: a battle released or ended meanwhile
    // keeps its own result.
    const std::weak_ptr<main_t> weak_driver = driver.enable_pre_shared_from_this<main_t>::weak_self();
    std::function<void(bool)> answer = [weak_driver, destination](bool yes) {
        if (yes && !weak_driver.expired())
            leave_by_trap(destination);
    };
    const std::u16string text = with_player_name(group0_text(asked.question), player);
    std::weak_ptr<void> question;
    if (driver.open_question)
        question = driver.open_question(text, yes_label, std::move(answer));
    DebugPrintfW(u"battle: the trap asks \"%s\"", text.c_str());
    if (question.expired()) {
        leave_by_trap(destination);
        return {};
    }
    // The field takes no command while the question is open.
    driver.message_boxes.push_back(question);
    if (asked.message != 0)
        lines.add_message(asked.message, [](bttext_message_t&) {});
    Interface::play_hud_sound(kQuestionSound);
    return question;
}

void leave_by_trap(std::int32_t destination)
{
    if (result_section().get().result != -1)
        return;
    auto& latest = result_section().for_update();
    latest.result = kLeftByTrapResult;
    latest.value = destination;
}

}  // namespace rothmel::battle
