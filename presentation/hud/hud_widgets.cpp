/*
 * Wraps the widget constructors so that panels pass a position as one vector and get a shared
 * pointer back. Only the gradient band is also entered into a draw tree here; the other widgets
 * are returned unattached, and the caller places them.
 */
#include "presentation/hud/hud_widgets.h"

namespace rothmel::Interface {

std::shared_ptr<widget::solid_box_t> make_solid_box(const widget::rect_t& rect, D3DCOLOR colour, double opacity)
{
    return std::make_shared<widget::solid_box_t>(rect, colour, opacity);
}

std::shared_ptr<widget::image_box_t> make_image_widget(std::int32_t image_id, const D3DXVECTOR2& position,
                                                       double opacity, float scale)
{
    // image_box_t takes scale before opacity, while image_text_t below takes opacity first. Both
    // are plain numbers that convert silently, so a swapped pair would still compile.
    return std::make_shared<widget::image_box_t>(image_id, position.x, position.y, scale, opacity);
}

std::shared_ptr<widget::image_text_t> make_image_text(std::int32_t font_id, const D3DXVECTOR2& position,
                                                      double opacity, float scale)
{
    return std::make_shared<widget::image_text_t>(font_id, position.x, position.y, opacity, scale);
}

std::shared_ptr<widget::gradation_box_t> add_gradation_box(draw::detail::container_t& tree, const widget::rect_t& rect,
                                                           widget::directional_t direction, D3DCOLOR colour_a,
                                                           D3DCOLOR colour_b, double opacity, float band)
{
    auto box = std::make_shared<widget::gradation_box_t>(rect, direction, colour_a, colour_b, opacity, band);
    // The tree receives a draw::node_t pointer to the same box the caller gets back.
    tree.enter(std::shared_ptr<draw::node_t>(box));
    return box;
}

std::shared_ptr<graphic::file_texture_t> make_file_texture(basic_string_t<char16_t> path)
{
    // The path is taken by value and moved on, so a caller's own string stays intact unless it was
    // moved in.
    return std::make_shared<graphic::file_texture_t>(std::move(path), 1);
}

}  // namespace rothmel::Interface
