// What the system menus change in the game beneath while they are open: frame menus are made
// inactive and hidden, text balloons hidden, sprites hidden and stopped. Each object's former
// bits are kept with its identity, so that only the objects that were there are given back
// their state; one made later, even at a freed address, is left alone.
#pragma once
#include <cstdint>
#include <map>

namespace rothmel::frame_menu {
class CMenu;
}

namespace rothmel::sysmenu {

class game_freeze_t {
public:
    // Freezes every live frame menu, balloon and sprite.
    game_freeze_t();
    // Restores the ones still alive.
    ~game_freeze_t();
    game_freeze_t(const game_freeze_t&) = delete;
    game_freeze_t& operator=(const game_freeze_t&) = delete;

private:
    struct menu_state_t {
        std::uint32_t flags = 0;  // the saved bits only
    };
    struct sprite_state_t {
        bool shown = false;
        bool playing = false;
    };

    void FreezeMenus();
    void FreezeBalloons();
    void FreezeSprites();
    void RestoreMenus();
    void RestoreBalloons();
    void RestoreSprites();

    std::map<std::uint64_t, menu_state_t> menus_;
    std::uint64_t active_menu_ = 0;
    std::map<std::uint64_t, bool> balloons_;  // identity -> the balloon was shown
    std::map<std::int32_t, sprite_state_t> sprites_;
};

}  // namespace rothmel::sysmenu
