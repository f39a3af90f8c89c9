// A headless camp core with a balloon viewer over a fresh store, battle texts and tuning values
// given per test, and the balloon's shown page read back as (line y, x, alignment, text).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "camp/balloon/balloon_viewer.h"
#include "camp/camp_io.h"
#include "camp/text/description_texts.h"
#include "framework/core.h"
#include "framework/frame.h"
#include "ui/text_widgets.h"
#include "zentlib/store/store_rules_fixture.h"

namespace rothmel::camp::test {

struct shown_text_t {
    float y;
    float x;
    std::int32_t align;
    std::u16string text;
    bool operator==(const shown_text_t&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const shown_text_t& t)
{
    return out << "(" << t.y << ", " << t.x << ", " << t.align << ", \"" << std::string(t.text.begin(), t.text.end())
               << "\")";
}

class balloon_fixture_t : public rothmel::test::store_fixture_t {
protected:
    void SetUp() override
    {
        store_fixture_t::SetUp();
        forget_flatten_pattern();
        core = make_pre_shared<core::core_t>();
        viewer = make_pre_shared<balloon_viewer_t>(*core, false);
    }
    void TearDown() override
    {
        viewer.reset();
        core.reset();
        forget_flatten_pattern();
        store_fixture_t::TearDown();
    }

    void step(double seconds = 1.0 / 60.0)
    {
        core::frame_t frame;
        frame.advancing = true;
        frame.delta = seconds;
        viewer->advance(frame);
    }

    // Two steps build the newest page; its texts in the order the parts were added.
    std::vector<shown_text_t> shown()
    {
        step();
        step();
        std::vector<shown_text_t> out;
        for (const auto& node : viewer->widgets())
            if (const auto* t = dynamic_cast<const widget::font_text_t*>(node.get()))
                out.push_back({t->position.y, t->position.x, t->horizontal, t->text()});
        return out;
    }

    std::vector<std::u16string> shown_texts()
    {
        std::vector<std::u16string> out;
        for (const shown_text_t& t : shown())
            out.push_back(t.text);
        return out;
    }

    std::shared_ptr<core::core_t> core;
    std::shared_ptr<balloon_viewer_t> viewer;
    camp_io_t io;
};

}  // namespace rothmel::camp::test
