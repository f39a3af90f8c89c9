// The debug overlay every core carries: while the Applications key is held, typing the overlay
// keyword switches it on or off; when on, the lines of every registered supplier are drawn in
// green at the bottom-left of the picture over a half-transparent band. Debug nodes have a
// one-character key and can be switched one by one by typing the key and the node word.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/basic_string.h"
#include "graphics/text/d3d_font.h"
#include "framework/node_families.h"

namespace rothmel::debugdraw {

// Typed while the Applications key is held: the overlay switch, and the word after a node key.
inline constexpr const char* kOverlayKeyword = "debug";
inline constexpr const char* kNodeWord = "view";
inline constexpr std::uint8_t kAppsKey = 0x5D;

class node_t : noncopyable {
public:
    virtual ~node_t() = default;
    virtual void show() {}
    virtual void hide() {}

    bool shown = false;
    bool enabled = true;
};

// A source of lines: index 0, 1, 2 ... until it answers null; an empty line is skipped.
class supplier_t : noncopyable {
public:
    virtual ~supplier_t() = default;
    virtual const char16_t* line(std::int32_t index) = 0;
};

struct band_vertex_t {
    float x, y, z, rhw;
    std::uint32_t colour;
};
static_assert(sizeof(band_vertex_t) == 20);

class text_draw_t final : public node_t, public draw::node_t, public std::enable_shared_from_this<text_draw_t> {
public:
    explicit text_draw_t(draw::container_t* container);

    void show() override;
    void hide() override;
    void draw(draw::context_t& context) override;

    draw::container_t* container;
    std::int32_t height = 0;
    std::vector<std::weak_ptr<supplier_t>> suppliers;
    std::vector<const char16_t*> lines;
    font_holder_t font;
    band_vertex_t band[4];
};

class implement_t final : public inputter::node_t {
public:
    explicit implement_t(draw::container_t* container);

    void input(core::frame_t& frame) override;
    // Inserts or replaces a node's entry, dropping dead entries first.
    void register_node(char key, const std::shared_ptr<debugdraw::node_t>& node);

    std::shared_ptr<text_draw_t> text;
    std::map<char, std::weak_ptr<debugdraw::node_t>> nodes;
    bool on = false;

private:
    void update_shown(debugdraw::node_t& node);
    void switch_node_by_word();
};

// The core's handle to its overlay.
class debug_t {
public:
    explicit debug_t(std::shared_ptr<implement_t> implement) : implement(std::move(implement)) {}

    // A one-line supplier filled by the function every draw; it stays while the returned
    // reference is held. An empty function registers nothing.
    std::shared_ptr<void> raw_push(std::function<void(basic_string_t<char16_t>&)> fill);

    std::shared_ptr<implement_t> implement;
};

void add_supplier(text_draw_t& drawer, const std::shared_ptr<supplier_t>& supplier);
// True only while the Applications key is held and the text node is alive and shown.
bool is_text_shown(const debug_t& debug);

}  // namespace rothmel::debugdraw
