// The widgets the HUD panels build from: shared solid boxes, image boxes and image-font numbers
// at a position, opacity and scale, gradient bands entered into a draw tree, and file textures.
#pragma once
#include <cstdint>
#include <memory>

#include "base/basic_string.h"
#include "framework/texture.h"
#include "ui/box_widgets.h"
#include "ui/image_box.h"
#include "ui/text_widgets.h"

namespace rothmel::Interface {

std::shared_ptr<widget::solid_box_t> make_solid_box(const widget::rect_t& rect, D3DCOLOR colour, double opacity);
// A picture of the image table, white, rounded to pixels.
std::shared_ptr<widget::image_box_t> make_image_widget(std::int32_t image_id, const D3DXVECTOR2& position,
                                                       double opacity, float scale);
std::shared_ptr<widget::image_text_t> make_image_text(std::int32_t font_id, const D3DXVECTOR2& position,
                                                      double opacity, float scale);
// Made and entered into the draw tree.
std::shared_ptr<widget::gradation_box_t> add_gradation_box(draw::detail::container_t& tree, const widget::rect_t& rect,
                                                           widget::directional_t direction, D3DCOLOR colour_a,
                                                           D3DCOLOR colour_b, double opacity, float band);
// A texture loaded at its first bind, one mip level.
std::shared_ptr<graphic::file_texture_t> make_file_texture(basic_string_t<char16_t> path);

}  // namespace rothmel::Interface
