// The facilities: what a camp was opened for. A facility says which first menu opens, which
// commands the command menu offers and in which colours, and what the script learns in its
// variable "Result" when the camp closes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camp/shop_goods.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {

class balloon_viewer_t;
class money_viewer_t;
class status_viewer_t;
class system_t;

// A command is the number of its label in group 0 of the battle texts.
using text_id = std::int32_t;

inline constexpr std::uint32_t kTradeColour = 0xffffff00;
inline constexpr std::uint32_t kCommonColour = 0xffffffff;
inline constexpr std::uint32_t kGreyColour = 0xff808080;

class facilitator_t {
public:
    facilitator_t(bool no_battle_advance, bool advance_script)
        : no_battle_advance(no_battle_advance), advance_script(advance_script)
    {
    }
    virtual ~facilitator_t() = default;

    std::shared_ptr<balloon_viewer_t> make_balloon_viewer(system_t& system);
    // The status panel, or none.
    virtual std::shared_ptr<status_viewer_t> make_status_viewer(system_t&) { return nullptr; }
    // The purse the facility shows in the captions, or none.
    virtual std::shared_ptr<money_viewer_t> make_money_viewer(system_t&) { return nullptr; }
    // Opens the first menu, or buzzes when it cannot.
    virtual void open(system_t& system) = 0;
    // Whether the command menu shows the balloon and its commands' help.
    virtual bool shows_balloon() const { return true; }

    // Clear: a battle running beneath is advanced. Set: the camp was opened outside a battle.
    bool no_battle_advance;
    // Set: the story scene beneath is advanced.
    bool advance_script;
};

// A facility whose first menu is the command menu.
class command_facilitator_t : public facilitator_t {
public:
    using add_command_t = std::function<void(text_id command, bool enabled, std::uint32_t colour)>;
    using facilitator_t::facilitator_t;

    std::shared_ptr<status_viewer_t> make_status_viewer(system_t& system) override;
    void open(system_t& system) override;
    // Calls add once per command, in menu order. several_members: more than one party member is
    // present.
    virtual void list_commands(io_t* io, bool several_members, const add_command_t& add) = 0;
    // What lies on the player's cell, or null when nothing does.
    virtual const io_t::surroundings_t* underfoot() const { return nullptr; }
    virtual void clear_underfoot() {}
};

// Trades in a currency: 0 money, 1 the currency item, 2 the variable "TMP_KOTODAMA".
class dynamic_money_facilitator_t : public command_facilitator_t {
public:
    dynamic_money_facilitator_t(std::int32_t currency) : command_facilitator_t(true, false), currency(currency) {}
    std::shared_ptr<money_viewer_t> make_money_viewer(system_t& system) override;
    std::int32_t currency;
};

class shop_t final : public dynamic_money_facilitator_t {
public:
    // mode 0 trades for money from the shop table; 1 and 2 are exchange counters.
    shop_t(std::int32_t mode, const std::vector<std::uint32_t>& numbers);
    ~shop_t() override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;

    std::int32_t mode;
    bool sold = false;    // the player bought goods
    bool bought = false;  // the player sold something
    shop_goods_t goods;
};

class refinery_t final : public dynamic_money_facilitator_t {
public:
    refinery_t() : dynamic_money_facilitator_t(0) {}
    ~refinery_t() override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;

    bool refined = false;
};

class storage_t final : public command_facilitator_t {
public:
    storage_t() : command_facilitator_t(true, false) {}
    std::shared_ptr<money_viewer_t> make_money_viewer(system_t& system) override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;
};

class delivery_t final : public command_facilitator_t {
public:
    delivery_t() : command_facilitator_t(true, false) {}
    std::shared_ptr<money_viewer_t> make_money_viewer(system_t& system) override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;
};

// Develops companions for money; its viewer previews what a development costs.
class barn_t final : public dynamic_money_facilitator_t {
public:
    explicit barn_t(std::u16string bg_name) : dynamic_money_facilitator_t(0), bg_name(std::move(bg_name)) {}
    // Money, and the youkon pool while a companion menu watches it.
    std::shared_ptr<money_viewer_t> make_money_viewer(system_t& system) override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;

    std::u16string bg_name;
};

class camp_t final : public command_facilitator_t, public std::enable_shared_from_this<camp_t> {
public:
    // from_script: opened by the script (the scene beneath keeps running); else from a battle.
    explicit camp_t(bool from_script) : command_facilitator_t(from_script, from_script) {}
    ~camp_t() override;
    bool shows_balloon() const override { return false; }
    std::shared_ptr<money_viewer_t> make_money_viewer(system_t& system) override;
    void list_commands(io_t* io, bool several_members, const add_command_t& add) override;
    const io_t::surroundings_t* underfoot() const override;
    void clear_underfoot() override { underfoot_ = {}; }

    // 1 save, 2 load, 3 the options' return: what the script that opened the camp is to do.
    // Reported at once: the script may read it before the camp is released.
    void set_result(std::int32_t value);
    std::int32_t result = 0;

private:
    io_t::surroundings_t underfoot_;
};

// The battle's shortcut list; its first menu is the shortcuts list.
class shortcut_t final : public facilitator_t {
public:
    explicit shortcut_t(std::int32_t shortcut) : facilitator_t(false, false), shortcut(shortcut) {}
    void open(system_t& system) override;

    std::int32_t shortcut;
};

// The camp of kind 1 (argument 0, from the script) or of a battle (argument 1).
std::shared_ptr<camp_t> make_shared_camp_t(std::int32_t argument);

}  // namespace rothmel::camp
