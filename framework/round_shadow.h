// Round shadows under characters: one shared batch collects a textured quad per character each
// frame, and the 3D layer draws every registered batch once per render at the opaque pass of
// its field map, with a reverse-subtract blend so the shadow darkens what lies below it. Near
// the end of a linear fog range the shadows fade out with the scene.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/texture.h"

namespace rothmel {

namespace render {
struct param_t;
}

namespace graphic {

struct l_vertex_t {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    std::uint32_t colour = 0;
};

struct textured_vertex_t : l_vertex_t {
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(textured_vertex_t) == 24);

}  // namespace graphic

namespace core::SHADOW {

class shadow_t {
public:
    virtual ~shadow_t() = default;
    virtual void draw(render::param_t& param) = 0;
    // Empties the batch when it was not drawn in the given render pass.
    virtual void end_render(std::int32_t pass) = 0;
};

template <class Vertex, class Index>
struct indexed_vertices_t {
    std::vector<Vertex> vertices;
    std::vector<Index> indices;
};

}  // namespace core::SHADOW

namespace core::ROUND_SHADOW {

// 16-bit indices address at most this many vertices in one draw.
inline constexpr std::size_t kMaxBatchVertices = 65535;

class shadow_t final : public SHADOW::shadow_t,
                       public SHADOW::indexed_vertices_t<graphic::textured_vertex_t, std::uint16_t> {
public:
    explicit shadow_t(std::shared_ptr<graphic::texture_t> texture = nullptr) : texture(std::move(texture)) {}

    // Draws and empties the batch (once per render pass; repeated entries only empty it).
    void draw(render::param_t& param) override;
    void end_render(std::int32_t pass) override;
    // Appends a quad (four vertices, two triangles with indices relative to the quad); false,
    // logged once, when the batch is full.
    bool append_quad(const graphic::textured_vertex_t (&quad)[4]);

    std::int32_t draw_count = -1;
    std::shared_ptr<graphic::texture_t> texture;
    std::int32_t last_pass = -1;
    std::vector<graphic::textured_vertex_t> faded;

private:
    void submit(const std::vector<graphic::textured_vertex_t>& batch);
    void clear_batch();
    bool full_logged_ = false;
};

// Alpha of a vertex at `distance` from the eye under linear fog from `start` to `end`.
std::uint32_t FadedAlpha(std::uint32_t alpha, float distance, float start, float end);

}  // namespace core::ROUND_SHADOW

// Sets the shadow states and draws every live shadow of the list, erasing dead entries.
void draw_shadow_layer(render::param_t& param, std::vector<std::weak_ptr<core::SHADOW::shadow_t>>& list);

}  // namespace rothmel
