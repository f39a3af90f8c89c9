/*
 * Saves and changes the state of menus, balloons and sprites in the constructor and puts it back
 * in the destructor, in reverse order, so the freeze lasts as long as the object lives. Each
 * Restore method walks the list of what is alive now and looks each object up by identity in the
 * saved map, so no pointer is kept across the freeze.
 */
#include "system/menus/game_freeze.h"

#include "script/sprite/live_sprites.h"
#include "script/sprite/sprite.h"
#include "ui/balloon.h"
#include "ui/frame_menu.h"
#include "ui/live_identity.h"

namespace rothmel::sysmenu {
namespace {

constexpr std::uint32_t kMenuFrozenBits = frame_menu::kInactive | frame_menu::kHidden;
constexpr std::uint32_t kBalloonHidden = menu2::CBalloon::kOwnerDrawn;

}  // namespace

game_freeze_t::game_freeze_t()
{
    FreezeMenus();
    FreezeBalloons();
    FreezeSprites();
}

game_freeze_t::~game_freeze_t()
{
    RestoreSprites();
    RestoreBalloons();
    RestoreMenus();
}

void game_freeze_t::FreezeMenus()
{
    if (const frame_menu::CMenu* active = frame_menu::CMenu::Active()) active_menu_ = frame_menu::MenuIdentity(active);
    for (frame_menu::CMenu* menu : frame_menu::CMenu::Menus()) {
        // Only the two frozen bits are saved, so a change made to other flags during the freeze
        // survives the restore.
        menus_[frame_menu::MenuIdentity(menu)] = menu_state_t{menu->flags & kMenuFrozenBits};
        menu->flags |= kMenuFrozenBits;
    }
}

void game_freeze_t::FreezeBalloons()
{
    for (menu2::CBalloon* balloon : menu2::CBalloon::List()) {
        // The map holds true for a balloon that was shown; one already hidden is stored as false
        // and stays hidden afterwards.
        balloons_[menu2::BalloonIdentity(balloon)] = (balloon->flags & kBalloonHidden) == 0;
        balloon->flags |= kBalloonHidden;
    }
}

void game_freeze_t::FreezeSprites()
{
    for (sprite::ISprite* each : sprite::LiveSpriteList()) {
        sprites_[each->serial] = sprite_state_t{(each->flags & sprite::kSpriteShown) != 0,
                                                (each->flags & sprite::kSpritePlaying) != 0};
        each->flags &= ~(sprite::kSpriteShown | sprite::kSpritePlaying);
    }
}

void game_freeze_t::RestoreSprites()
{
    for (sprite::ISprite* each : sprite::LiveSpriteList()) {
        const auto found = sprites_.find(each->serial);
        if (found == sprites_.end()) continue;
        // Both bits are cleared first, so a sprite shown or started during the freeze also returns
        // to its saved state.
        each->flags &= ~(sprite::kSpriteShown | sprite::kSpritePlaying);
        if (found->second.shown) each->flags |= sprite::kSpriteShown;
        if (found->second.playing) each->flags |= sprite::kSpritePlaying;
    }
}

void game_freeze_t::RestoreBalloons()
{
    for (menu2::CBalloon* balloon : menu2::CBalloon::List()) {
        const auto found = balloons_.find(menu2::BalloonIdentity(balloon));
        if (found != balloons_.end() && found->second) balloon->flags &= ~kBalloonHidden;
    }
}

void game_freeze_t::RestoreMenus()
{
    frame_menu::CMenu* reactivate = nullptr;
    for (frame_menu::CMenu* menu : frame_menu::CMenu::Menus()) {
        const auto found = menus_.find(frame_menu::MenuIdentity(menu));
        if (found == menus_.end()) continue;
        menu->flags = (menu->flags & ~kMenuFrozenBits) | found->second.flags;
        if (frame_menu::MenuIdentity(menu) == active_menu_) reactivate = menu;
    }
    // Activation waits for the end of the loop, when every saved menu has its own flags back.
    if (reactivate != nullptr) reactivate->Activate();
}

}  // namespace rothmel::sysmenu
