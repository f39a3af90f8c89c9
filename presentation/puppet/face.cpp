/*
 * Chooses which texture the face material shows and steps animated faces. Requests are held
 * weakly, so a caller's pointer alone keeps one alive, and dropping it takes effect at a later
 * selection or tick. Each texture change goes through apply, which remembers the last one set.
 */
#include "presentation/puppet/face.h"

namespace rothmel::puppet {

std::vector<face_frame_t> build_face_frames(const face_anime_t& anime, const std::vector<face_texture_t>& pictures,
                                            const face_texture_t& own)
{
    std::vector<face_frame_t> frames;
    face_texture_t previous = own;
    for (const face_frame_def_t& frame : anime.frames) {
        // Written negated so that a NaN duration is skipped too.
        if (!(frame.duration > 0.0))
            continue;
        face_texture_t texture = previous;
        if (frame.picture >= 0 && static_cast<std::size_t>(frame.picture) < pictures.size() && pictures[frame.picture])
            texture = pictures[frame.picture];
        // Frames of 0.1 s and 0.2 s become one of 0.3 s when the second has no loaded picture.
        if (!frames.empty() && frames.back().texture == texture)
            frames.back().duration += frame.duration;
        else
            frames.push_back({frame.duration, texture});
        previous = texture;
    }
    return frames;
}

// The own texture counts as applied from the start, so the callback is not called for it until
// another has been shown.
face_t::face_t(std::vector<face_slot_t> table, face_texture_t own_texture, std::function<void(const face_texture_t&)> apply)
    : table_(std::move(table)), own_texture_(std::move(own_texture)), apply_(std::move(apply)), applied_(own_texture_)
{
    reselect();
}

std::shared_ptr<std::int32_t> face_t::request(std::int32_t face)
{
    // Only the newest live request can be shared; an equal but older one would not bring its face
    // to the front.
    for (const std::weak_ptr<std::int32_t>& queued : requests_) {
        if (const auto live = queued.lock()) {
            if (*live == face)
                return live;
            break;
        }
    }
    auto made = std::make_shared<std::int32_t>(face);
    requests_.push_front(made);
    reselect();
    return made;
}

std::int32_t face_t::select(std::int32_t face)
{
    // While locked, requests stay queued but the face passed in decides.
    if (!locked) {
        while (!requests_.empty() && requests_.back().expired())
            requests_.pop_back();
        while (!requests_.empty() && requests_.front().expired())
            requests_.pop_front();
        // A live request for -1 leaves the choice to the face passed in.
        if (!requests_.empty())
            if (const auto front = requests_.front().lock(); front && *front != -1)
                face = *front;
    }
    if (face == -1)
        face = kNeutralFace;
    if (face == current_)
        return 0;
    current_ = face;
    // Negative numbers other than -1 name no slot.
    if (face < 0 || static_cast<std::size_t>(face) >= table_.size())
        return -1;
    const face_slot_t& slot = table_[static_cast<std::size_t>(face)];
    if (const auto* still = std::get_if<face_texture_t>(&slot)) {
        apply(*still);
        playing_ = nullptr;
        return 1;
    }
    if (const auto* frames = std::get_if<std::vector<face_frame_t>>(&slot)) {
        // Points into table_, which must therefore not change once built.
        playing_ = frames;
        if (frames->empty())
            return -1;
        apply(frames->front().texture);
        timer_ = frames->front().duration;
        frame_ = 0;
        return 1;
    }
    return -1;
}

void face_t::reselect()
{
    const std::int32_t result = select(default_face);
    bool shown = result == 1;
    if (!shown && fallbacks) {
        if (const auto found = fallbacks->find(default_face); found != fallbacks->end())
            for (const std::int32_t alternative : found->second)
                if ((shown = select(alternative) == 1))
                    break;
    }
    // A result of 0 keeps the current picture; only a failed selection falls back to the own
    // texture.
    if (!shown && result < 0) {
        playing_ = nullptr;
        apply(own_texture_);
    }
}

void face_t::tick(double dt)
{
    if (playing_ == nullptr)
        return;
    // Reselecting may replace or end the animation, so playing_ is checked again before use.
    if (!requests_.empty() && requests_.front().expired()) {
        reselect();
        if (playing_ == nullptr)
            return;
    }
    if (!(dt > 0.0) || playing_->empty())
        return;
    timer_ -= dt;
    if (timer_ > 0.0)
        return;
    frame_ = (frame_ + 1) % playing_->size();
    // The overshoot shortens the next frame: 0.02 s left and a tick of 0.05 s leave 0.07 s of a
    // 0.1 s frame. A longer tick still advances one frame, with the timer held at zero.
    timer_ += (*playing_)[frame_].duration;
    if (timer_ <= 0.0)
        timer_ = 0.0;
    apply((*playing_)[frame_].texture);
}

void face_t::apply(const face_texture_t& texture)
{
    if (texture == applied_)
        return;
    applied_ = texture;
    if (apply_)
        apply_(texture);
}

}  // namespace rothmel::puppet
