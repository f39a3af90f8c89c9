/*
 * Keeps one catalogue effect in step with the poses handed to place. An armed number starts the
 * effect on the first visible placement; later placements pass on just a changed position or
 * scale, and hiding destroys the body and arms the number again.
 */
#include "presentation/puppet/effect_part.h"

#include "presentation/puppet/puppet.h"

namespace rothmel::puppet {

effect_part_t::effect_part_t(std::int32_t number, bool screen_layer)
    : number_(number), pending_(number), screen_layer_(screen_layer)
{
}

void effect_part_t::place(const part_pose_t& pose)
{
    // The top byte is alpha: 0x10FFFFFF (16) hides the effect, 0x11FFFFFF (17) shows it.
    if ((pose.colour >> 24) <= kHiddenAlpha) {
        // Shown again, the effect starts from its beginning.
        running_.reset();
        pending_ = number_;
        return;
    }
    if (running_) {
        if (pose.position != placed_)
            running_->move(pose.position);
        if (pose.scale_y != scaled_)
            running_->set_scale(pose.scale_y);
        placed_ = pose.position;
        scaled_ = pose.scale_y;
        return;
    }
    if (pending_ < 0)
        return;
    if (!Links().play_effect) {
        log_missing_link("catalogue effects");
        return;
    }
    running_ = Links().play_effect(effect_request_t{pending_, pose.position, facing, pose.scale_y, screen_layer_});
    if (!running_)
        return;  // armed still: tried again at the next placement
    pending_ = -1;
    placed_ = pose.position;
    scaled_ = pose.scale_y;
}

}  // namespace rothmel::puppet
