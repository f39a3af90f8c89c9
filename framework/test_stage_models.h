// The models of the test stage (ROTHMEL_TEST_STAGE=models): the hero turning on the spot, the
// walker walking a loop over the cave walkway (moved with the walkway's collision mesh, skinned
// on the worker pool, its footsteps playing their sound), the walkway itself, and a caption with
// an inline icon from the demo's icon sheet.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/node_families.h"

namespace rothmel::test_stage {

class model_show_t {
public:
    model_show_t();
    ~model_show_t();
    model_show_t(const model_show_t&) = delete;
    model_show_t& operator=(const model_show_t&) = delete;

    void advance(double seconds);
    // Inside the field's drawing, with the stage camera set.
    void draw_models();
    // The caption over the 3D picture.
    void draw_caption();

    struct state_t;

private:
    std::unique_ptr<state_t> state_;
};

// The show's advancing and caption as nodes of the stage core.
std::shared_ptr<advancer::node_t> MakeShowAdvancer(std::shared_ptr<model_show_t> show);
std::shared_ptr<draw::node_t> MakeShowCaption(std::shared_ptr<model_show_t> show);

}  // namespace rothmel::test_stage
