// The money viewers: the player's purse in the captions. The static viewers show it once; the
// dynamic viewer also shows, while a menu holds a preview, the change and the amount after it,
// and is the one place through which menus write the facility's currency (money, the currency
// item or the kotodama variable), so a shop of another currency needs no code of its own.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>

#include "camp/viewers/captions.h"
#include "framework/node_families.h"
#include "zentlib/store/data_io.h"

namespace rothmel::camp {

class system_t;

inline constexpr std::int32_t kCurrencyItem = 0x8000001;
inline constexpr std::uint32_t kRiseColour = 0xff6ab5ff;
inline constexpr std::uint32_t kFallColour = 0xffff796a;
inline constexpr std::uint32_t kAfterColour = 0xffffc060;

// The script variable that holds the money, and the notice that it falls short.
inline constexpr std::int32_t kMoneyVariable = 3;
inline constexpr std::int32_t kShortOfMoney = 114;

// 0 money (variable 3), 1 the currency items carried, 2 the variable "TMP_KOTODAMA"; any other
// currency reads 0.
std::int32_t currency_amount(std::int32_t currency);
// Writes the currency; the currency item only ever loses pieces. Other currencies: nothing.
void set_currency_amount(std::int32_t currency, std::int32_t value);

class money_viewer_t {
public:
    explicit money_viewer_t(std::int32_t currency) : currency(currency) {}
    virtual ~money_viewer_t() = default;
    money_viewer_t(const money_viewer_t&) = delete;
    money_viewer_t& operator=(const money_viewer_t&) = delete;

    virtual void set_amount(std::int32_t) {}
    // The pending change, shown while the caller holds it.
    virtual std::shared_ptr<void> preview(std::int32_t) { return std::make_shared<std::int32_t>(0); }
    virtual void refresh() {}
    std::int32_t amount() const { return currency_amount(currency); }

    std::int32_t currency;
};

// Shows "<label> <money>" (with_youkon: and the youkon pool) once, for as long as it lives,
// through the scene's interface: the camp's captions, or the battle's HUD beneath the camp.
class static_money_viewer_t final : public money_viewer_t {
public:
    static_money_viewer_t(io_t* io, bool with_youkon);

private:
    std::shared_ptr<void> token_;
};

class dynamic_money_viewer_t : public money_viewer_t, public advancer::node_t {
public:
    struct money_t {
        std::int32_t serial = 0;
        std::int32_t value = 0;
    };

    explicit dynamic_money_viewer_t(std::int32_t currency) : dynamic_money_viewer_t(currency, true) {}

    void set_amount(std::int32_t value) override { set_currency_amount(currency, value); }
    std::shared_ptr<void> preview(std::int32_t change) override;
    void refresh() override;
    void advance(core::frame_t& frame) override;

    // Lines 0 to 2: the amount, the newest live change and the amount after it.
    virtual caption_table_t rebuild_lines();

protected:
    dynamic_money_viewer_t(std::int32_t currency, bool refresh_now);

private:
    std::deque<std::weak_ptr<money_t>> changes_;
    std::int32_t shown_serial_ = 0;
    std::deque<std::shared_ptr<void>> tokens_;
};

// The barn's purse: the money as above and, while a menu watches a youkon target, a second
// column with it: the pool (target -2) with its label, its pending change and the pool after it.
class dynamic_youkon_viewer_t final : public dynamic_money_viewer_t {
public:
    static constexpr std::int32_t kPool = -2;

    struct modify_t {
        std::int32_t value = 0;
        std::shared_ptr<std::int32_t> target;
    };

    dynamic_youkon_viewer_t();

    // Shows the target's column while the caller holds it; the newest live target wins.
    std::shared_ptr<std::int32_t> watch(std::shared_ptr<std::int32_t> target, bool refresh_now);
    // Shows the change on its target while the caller holds it.
    std::shared_ptr<modify_t> preview_modify(std::shared_ptr<modify_t> modify);
    std::shared_ptr<modify_t> preview_pool(std::int32_t change);

    caption_table_t rebuild_lines() override;
    void advance(core::frame_t& frame) override;

private:
    std::deque<std::weak_ptr<modify_t>> modifies_;
    std::deque<std::weak_ptr<std::int32_t>> targets_;
    bool preview_shown_ = false;
    std::weak_ptr<modify_t> shown_modify_;
    bool target_shown_ = false;
    std::weak_ptr<std::int32_t> shown_target_;
};

}  // namespace rothmel::camp
