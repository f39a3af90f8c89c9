// A scroll bar: a track and a thumb whose length is the page fraction of the bar, drawn from
// "gridmarks" along a vertical axis that a horizontal bar turns by a quarter. The picture's top
// half holds the bar in columns of a quarter of its width, the thumb in the first and the track
// in the second, each a start cap (an eighth of the height), a body to stretch (a quarter) and an
// end cap; the bottom half holds the arrows. Rectangles of the thumb, the track and the track on
// either side of the thumb answer hit tests.
#pragma once
#include <array>

#include "ui/appearance.h"

namespace rothmel::menu2 {

class CScrollBarAppearance : public CAppearance {
public:
    enum part_t : int { kThumb = 0, kTrack = 1, kBeforeThumb = 2, kAfterThumb = 3 };

    virtual D3DRECTF GetRect(part_t part, const draw_param_t& param) const = 0;
    bool HitTest(part_t part, float x, float y, const draw_param_t& param) const
    {
        return RectContains(GetRect(part, param), x, y);
    }
};

class CStandardScrollBarAppearance : public CScrollBarAppearance {
public:
    explicit CStandardScrollBarAppearance(bool horizontal = false);

    void SetLength(float length) { Change(length_, length); }
    void SetRange(std::int32_t minimum, std::int32_t maximum)
    {
        Change(minimum_, minimum);
        Change(maximum_, maximum);
    }
    void SetPageFraction(float fraction) { Change(page_, fraction); }
    void SetPosition(std::int32_t position) { Change(position_, position); }
    void SetOrigin(float x, float y)
    {
        Change(origin_x_, x);
        Change(origin_y_, y);
    }

    // False while the range is empty: there is then no thumb to place.
    bool HasThumb() const { return maximum_ != minimum_; }
    D3DRECTF GetRect(part_t part, const draw_param_t& param) const override;
    void Layout() override;
    void Draw(const draw_param_t& param) override;

    std::uint32_t quad_count() const { return quads_; }
    const std::array<appearance_vertex_t, 24>& vertices() const { return vertices_; }

    // Multiples of half the picture's width (left, right) and height (start, end) by which the
    // bar reaches past its axis and its ends: a column of the picture across, a cap along.
    float left_factor = 0.25f;
    float start_factor = 0.25f;
    float right_factor = 0.25f;
    float end_factor = 0.25f;

private:
    float ThumbStart() const;
    float HalfWidth() const;
    float HalfHeight() const;
    // A rectangle given across and along the bar, turned and moved to the bar's place.
    D3DRECTF Place(float acrossFrom, float acrossTo, float alongFrom, float alongTo) const;

    bool horizontal_;
    float length_ = 0;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 100;
    float page_ = 0;
    std::int32_t position_ = 0;
    float origin_x_ = 0;
    float origin_y_ = 0;
    menu_image_ref image_;
    static constexpr std::size_t kThumbColumn = 0;
    static constexpr std::size_t kTrackColumn = 1;

    std::uint32_t quads_ = 0;
    std::array<appearance_vertex_t, 24> vertices_{};
};

}  // namespace rothmel::menu2
