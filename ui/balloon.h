// Speech and help balloons: a nine-slice frame cut from the picture "balloon" (a 4 x 4 grid of
// cells: columns 0 to 2 the frame, column 3 the tail), a tail pointing at an anchor, an optional
// icon, caption and body text. Every living balloon is in one list; the frame loop clears their
// drawn marks early in each frame and draws the ones nobody drew after the scene.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "base/fonts_by_language.h"
#include "graphics/device/texture.h"
#include "graphics/text/d3d_font.h"

namespace rothmel::menu2 {

class CBalloon;

// (balloon, event, data, user): event 0 created (non-zero destroys it), 1 before drawing
// (non-zero skips the built-in drawing), 2 after drawing (data points at the text origin).
using balloon_callback_t = int (*)(CBalloon* balloon, int event, void* data, void* user);

class CBalloon {
public:
    static constexpr std::uint32_t kDrawn = 0x1;
    static constexpr std::uint32_t kOwnerDrawn = 0x4;
    static constexpr std::uint32_t kNoFrame = 0x100;
    static constexpr std::uint32_t kStayOffScreen = 0x10000;
    static constexpr std::uint32_t kTailUp = 0x1000000;
    static constexpr std::uint32_t kTailNeverTurns = 0x2000000;
    static constexpr std::uint32_t kCentred = 0x4000000;
    static constexpr std::uint32_t kSlashIsText = 0x8000000;

    static constexpr D3DCOLOR kCaptionColour = 0xFF40C0FF;
    static constexpr D3DCOLOR kBodyColour = 0xFF000000;

    // Null when the picture "balloon" cannot be loaded. font null: the interface font at the
    // message font height, bold.
    static CBalloon* CreateWithText(std::int32_t x, std::int32_t y, std::u16string_view text,
                                    const FontDescription* font, std::uint32_t flags);
    // Null when the picture cannot be loaded or the callback refuses event 0.
    static CBalloon* CreateWithSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                    balloon_callback_t callback, void* user, std::uint32_t flags);
    void Destroy();

    void Position();
    void Draw();

    static void ClearDrawnMarks();
    static void DrawAll();
    static const std::list<CBalloon*>& List();

    // Line ends: CR LF, LF and, unless the flag says otherwise, "/".
    static std::u16string NormaliseText(std::u16string_view text, std::uint32_t flags);
    // The text with line breaks added so that no line measures wider than the width.
    static std::u16string WrapText(D3DFont& font, std::u16string_view text, std::int32_t width);

    std::int32_t cell_width() const;
    std::int32_t cell_height() const;

    D3DTexture* image = nullptr;
    D3DTexture* icon = nullptr;
    font_holder_t font;
    std::int32_t text_state = 0;
    std::int32_t created = 0;
    std::int32_t tail_hidden = 0;
    std::uint32_t flags = 0;
    POINT anchor{};
    RECT rect{};
    std::int32_t line_height = 0;
    std::u16string caption;
    std::u16string body;
    D3DCOLOR colour = 0xFFFFFFFF;
    balloon_callback_t callback = nullptr;
    void* user = nullptr;

private:
    CBalloon();
    ~CBalloon();
    CBalloon(const CBalloon&) = delete;
    CBalloon& operator=(const CBalloon&) = delete;

    bool LoadFramePicture();
    bool LayOutText(std::int32_t x, std::int32_t y, std::u16string_view text, const FontDescription* font,
                    std::uint32_t flags);
    void KeepOnScreen();
    // The frame, tail, texts and icon; the text origin.
    POINT DrawUnderStates();
    void DrawFrame() const;
    void DrawTail() const;
    POINT DrawTexts() const;
    void DrawLine(std::int32_t x, std::int32_t y, std::u16string_view line, D3DCOLOR colour) const;
};

}  // namespace rothmel::menu2
