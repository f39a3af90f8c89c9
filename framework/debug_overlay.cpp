/*
 * Turns typed words into switches for debug nodes and draws the text of registered suppliers over
 * the picture. implement_t::input flips the overlay or a single node, and update_shown passes each
 * change on as show or hide. The text node then enters or leaves its draw container, and while it
 * is there each draw collects the lines afresh. Nodes and suppliers are held weakly, so whoever
 * registers one must keep it alive.
 */
#include "framework/debug_overlay.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "app/startup.h"
#include "app/window_procedure.h"
#include "base/fonts_by_language.h"
#include "framework/frame.h"
#include "framework/render_states.h"
#include "input/input_devices.h"
#include "sound/sound_cache.h"

namespace rothmel::debugdraw {
namespace {

constexpr std::uint32_t kTextColour = 0xFF00FF00u;
constexpr std::uint32_t kBandColour = 0x80000000u;
constexpr float kLineHeight = 14.0f;

bool apps_key_held()
{
    return diApplication != nullptr && (diApplication->keys[kAppsKey] & 0x80) != 0;
}

// The last characters of the typed text equal the word, ignoring case.
bool typed_tail_is(const char* word)
{
    const std::size_t length = std::strlen(typedKeys), wanted = std::strlen(word);
    // The length test comes first, as the offset would otherwise fall before the buffer. For
    // "xtview" and "tview" the comparison starts at 6 - 5 = 1.
    return wanted <= length && strcasecmp(typedKeys + length - wanted, word) == 0;
}

void clear_typed()
{
    typedKeys[0] = '\0';
}

void play(const char16_t* name)
{
    sound::play_system_se(name, 1.0f, 0.0f, nullptr);
}

// The supplier of one line that `raw_push` makes.
class pushed_supplier_t final : public supplier_t {
public:
    explicit pushed_supplier_t(std::function<void(basic_string_t<char16_t>&)> fill) : fill_(std::move(fill)) {}

    const char16_t* line(std::int32_t index) override
    {
        // One buffer is refilled at each query of index 0, so the returned text holds only until
        // the next such query or the supplier's end.
        if (index != 0) return nullptr;
        fill_(buffer_);
        return buffer_.c_str();
    }

private:
    std::function<void(basic_string_t<char16_t>&)> fill_;
    basic_string_t<char16_t> buffer_;
};

}  // namespace

// --- The text drawer --------------------------------------------------------------------------

text_draw_t::text_draw_t(draw::container_t* container) : draw::node_t(0, 0.0f), container(container)
{
    // Direct3D 9 puts pixel centres on whole coordinates, so half a pixel is taken off to cover
    // whole pixels. The corners go round in fan order; the top edge is set again in each draw that
    // has lines.
    const RECT& r = letterboxRect;
    const float left = static_cast<float>(r.left) - 0.5f, right = static_cast<float>(r.right) - 0.5f;
    const float top = static_cast<float>(r.top) - 0.5f, bottom = static_cast<float>(r.bottom) - 0.5f;
    band[0] = {left, top, 0.0f, 1.0f, kBandColour};
    band[1] = {right, top, 0.0f, 1.0f, kBandColour};
    band[2] = {right, bottom, 0.0f, 1.0f, kBandColour};
    band[3] = {left, bottom, 0.0f, 1.0f, kBandColour};
}

void text_draw_t::show()
{
    // Needs a shared owner already in place, so it cannot be called from the constructor.
    container->add(shared_from_this());
}

void text_draw_t::hide()
{
    container->remove(this);
    height = 0;
    lines = {};
    // The font is let go with the overlay and made again by the next draw that has lines.
    font.reset();
}

void text_draw_t::draw(draw::context_t&)
{
    if (suppliers.empty()) {
        height = 0;
        return;
    }
    lines.clear();
    for (const auto& weak : suppliers) {
        const auto supplier = weak.lock();
        if (!supplier) continue;
        for (std::int32_t index = 0;; ++index) {
            const char16_t* text = supplier->line(index);
            if (text == nullptr) break;
            // Only the pointer is kept, so a supplier's text must stay valid until it is drawn
            // below, through its later line calls as well.
            if (text[0] != u'\0') lines.push_back(text);
        }
    }
    if (lines.empty()) return;
    const float n = static_cast<float>(lines.size());
    const float bottom = static_cast<float>(letterboxRect.bottom);
    // Two lines above a bottom of 600 give 600 - 28 - 1.5 = 570.5, one pixel more than the text
    // rows need.
    band[0].y = band[1].y = bottom - kLineHeight * n - 1.5f;
    IDirect3DDevice9* device = D3D_Device();
    if (device == nullptr) return;
    texture_stage_guard_t texture(0u);
    FvfSaver fvf(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, band, sizeof(band_vertex_t));
    if (!font) {
        FontDescription description = GetMonospaceFontSpec().records[2];
        description.logfont.lfHeight = 13;
        D3DFont* made = nullptr;
        const HRESULT hr = D3D_CreateFont(&made, description, 0);
        font.reset(made);
        // Without a font the band is still drawn, the text is left out, and the next draw tries
        // again.
        if (FAILED(hr)) font.reset();
        if (font) font->defaultColor = kTextColour;
    }
    if (font) {
        const std::int32_t x = letterboxRect.left + 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::u16string_view line(lines[i]);
            // Lines stack upwards: with the bottom at 600 the first stands at 586 and the second
            // at 572.
            const auto y = static_cast<std::int32_t>(bottom - kLineHeight * static_cast<float>(i + 1));
            DrawTextWithStyle(font.get(), x, y, line.data(), line.data() + line.size(), 0);
        }
    }
    height = std::max(0, static_cast<std::int32_t>(kLineHeight) * static_cast<std::int32_t>(lines.size()));
}

void add_supplier(text_draw_t& drawer, const std::shared_ptr<supplier_t>& supplier)
{
    if (!supplier) return;
    // Dead entries are cleared on each addition, which bounds the list. A supplier added twice is
    // kept twice, and its lines are drawn twice.
    std::erase_if(drawer.suppliers, [](const auto& entry) { return entry.expired(); });
    drawer.suppliers.push_back(supplier);
}

// --- The switch -------------------------------------------------------------------------------

implement_t::implement_t(draw::container_t* container)
    : inputter::node_t(-2147483647), text(std::make_shared<text_draw_t>(container))
{
    register_node('t', text);
}

void implement_t::register_node(char key, const std::shared_ptr<debugdraw::node_t>& node)
{
    std::erase_if(nodes, [](const auto& entry) { return entry.second.expired(); });
    // Brings a node that is registered while the overlay is on into view at once.
    update_shown(*node);
    nodes[key] = node;
}

void implement_t::update_shown(debugdraw::node_t& node)
{
    const bool wanted = on && node.enabled;
    // Acting on changes alone keeps show and hide paired, so a node does not enter its container
    // twice.
    if (wanted == node.shown) return;
    node.shown = wanted;
    if (wanted) {
        node.show();
    } else {
        node.hide();
    }
}

void implement_t::input(core::frame_t& frame)
{
    if (!frame.active || !apps_key_held()) return;
    if (MatchTypedKeyword(kOverlayKeyword)) {
        on = !on;
        for (auto& [key, weak] : nodes) {
            if (auto node = weak.lock()) update_shown(*node);
        }
        play(on ? u"se001" : u"se002");
    }
    // Node words count only while the overlay is on, so switching a node here has a visible effect
    // at once.
    if (on && typed_tail_is(kNodeWord)) switch_node_by_word();
}

void implement_t::switch_node_by_word()
{
    for (auto& [key, weak] : nodes) {
        auto node = weak.lock();
        if (!node) continue;
        const std::string word = std::string(1, key) + kNodeWord;
        // Case is ignored, so keys 't' and 'T' would answer to the same word; the first in map
        // order, 'T', would take it.
        if (!typed_tail_is(word.c_str())) continue;
        const bool wasEnabled = node->enabled;
        node->enabled = !wasEnabled;
        play(wasEnabled ? u"se002" : u"se001");
        update_shown(*node);
        clear_typed();
        return;
    }
    // Cleared without a match too, or the same word would be found again on the next frame.
    clear_typed();
}

std::shared_ptr<void> debug_t::raw_push(std::function<void(basic_string_t<char16_t>&)> fill)
{
    // The caller gets a non-null token here as well, and can hold it like a real one.
    if (!fill) return std::make_shared<int>(0);
    auto supplier = std::make_shared<pushed_supplier_t>(std::move(fill));
    add_supplier(*implement->text, supplier);
    return supplier;
}

bool is_text_shown(const debug_t& debug)
{
    if (!apps_key_held() || !debug.implement) return false;
    const auto& nodes = debug.implement->nodes;
    const auto found = nodes.find('t');
    if (found == nodes.end()) return false;
    const auto node = found->second.lock();
    return node && node->shown;
}

}  // namespace rothmel::debugdraw
