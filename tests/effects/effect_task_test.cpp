/*
 * Feeds probe tasks to the task table and checks what reaches them. A constructor places its task
 * in the table, UpdateEffects hands out time and removes finished tasks, and DrawEffectLayer draws
 * the started ones of a pass; each probe records its steps and, if given a list, its layer per
 * draw. Registered tasks belong to the table, so most are created without a matching delete and go
 * when the fixture clears it. Tasks that stay out of the table, or are kept after their end, are
 * deleted by the test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effect_test_support.h"
#include "effects/framework/billboard.h"

namespace rothmel::test {
namespace {

using effect_task_test = effect_table_test;

TEST_F(effect_task_test, a_start_delay_is_waited_out_and_the_first_update_sees_no_time)
{
    // A negative elapsed time is the delay still to wait: -0.5 + 0.3 = -0.2 keeps waiting, the
    // next 0.3 crosses zero. That crossing update passes 0.0 and not the 0.1 left over; only the
    // third passes a full 0.3.
    auto* task = new probe_task_t(kDefaultEffectLayer, kUpdateOrdinary, -0.5, kRegisterSlot);
    UpdateEffects(0.3);
    EXPECT_TRUE(task->steps.empty());
    EXPECT_NEAR(task->Elapsed, -0.2, 1e-12);
    UpdateEffects(0.3);
    ASSERT_EQ(task->steps.size(), 1u);
    EXPECT_EQ(task->steps[0], 0.0);
    UpdateEffects(0.3);
    ASSERT_EQ(task->steps.size(), 2u);
    EXPECT_DOUBLE_EQ(task->steps[1], 0.3);
}

TEST_F(effect_task_test, freed_slots_are_reused_most_recent_first)
{
    std::vector<probe_task_t*> tasks;
    for (int i = 0; i < 9; ++i) tasks.push_back(new probe_task_t(kDefaultEffectLayer, 1, 0.0, kRegisterSlot));
    // Deleting a task directly also takes it out of the table. Slots 4 and 7 are freed in that
    // order, so 7 is handed out first.
    delete tasks[4];
    delete tasks[7];
    auto* first = new probe_task_t(kDefaultEffectLayer, 1, 0.0, kRegisterSlot);
    auto* second = new probe_task_t(kDefaultEffectLayer, 1, 0.0, kRegisterSlot);
    EXPECT_EQ(first->TaskSlot, 7);
    EXPECT_EQ(second->TaskSlot, 4);
    EXPECT_EQ(TaskTable()[7], first);
}

TEST_F(effect_task_test, register_modes_place_tasks_and_keep_every_slot_equal_to_its_position)
{
    struct row_t {
        std::int32_t layer;
        std::int32_t mode;
        std::int32_t expectedSlot;  // -1: not registered
    };
    // Each row meets a table with slots 0, 2 and 3 taken and a hole at 1. Plain slot mode fills
    // the hole, back mode appends at 4 despite it, and front mode takes 0. The modes for layers 1
    // and 2 act as plain slot mode on layer 3. An unknown mode or layer 17 leaves the task
    // unregistered.
    const row_t rows[] = {
        {16, kRegisterSlot, 1},          {16, kRegisterFront, 0},         {16, kRegisterBack, 4},
        {1, kRegisterFrontOnLayers12, 0}, {3, kRegisterFrontOnLayers12, 1}, {2, kRegisterBackOnLayers12, 4},
        {16, 9, -1},                     {17, kRegisterSlot, -1},
    };
    for (const row_t& row : rows) {
        ::ClearTasks();
        new probe_task_t(16, 1, 0.0, kRegisterSlot);
        auto* b = new probe_task_t(16, 1, 0.0, kRegisterSlot);
        new probe_task_t(16, 1, 0.0, kRegisterSlot);
        new probe_task_t(16, 1, 0.0, kRegisterSlot);
        delete b;
        auto* task = new probe_task_t(row.layer, 1, 0.0, row.mode);
        SCOPED_TRACE(testing::Message() << "layer " << row.layer << " mode " << row.mode);
        EXPECT_EQ(task->Registered(), row.expectedSlot >= 0);
        if (row.expectedSlot >= 0) {
            EXPECT_EQ(task->TaskSlot, row.expectedSlot);
        }
        // A front insertion moves the tasks behind it, so their stored slots have to move along.
        for (std::size_t i = 0; i < TaskTable().size(); ++i) {
            if (TaskTable()[i] != nullptr) {
                EXPECT_EQ(TaskTable()[i]->TaskSlot, static_cast<std::int32_t>(i));
            }
        }
        // The table never took this one, so clearing it would not free it.
        if (!task->Registered()) delete task;
    }
}

TEST_F(effect_task_test, under_the_scene_mask_only_tasks_with_bit_31_get_time)
{
    auto* ordinary = new probe_task_t(16, kUpdateOrdinary, 0.0, kRegisterSlot);
    auto* scene = new probe_task_t(16, kUpdateScene, 0.0, kRegisterSlot);
    // Both tasks take their first update, which passes 0.0 whatever the frame length, while the
    // mask is still full.
    UpdateEffects(0.1);
    restore_effect_update_mask mask(static_cast<std::int32_t>(kUpdateScene));
    UpdateEffects(0.1);
    // The masked task is still updated, but with a step of zero, and its elapsed time stands
    // still.
    EXPECT_EQ(ordinary->steps, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(ordinary->Elapsed, 0.0);
    EXPECT_EQ(scene->steps, (std::vector<double>{0.0, 0.1}));
}

TEST_F(effect_task_test, a_finished_task_is_deleted_unless_its_creator_keeps_it)
{
    auto* kept = new probe_task_t(16, 1, 0.0, kRegisterSlot);
    kept->Flags |= kTaskKeepAfterFinish;
    // The probe returns this from Update, and false ends the task at the next update.
    kept->alive = false;
    new probe_task_t(16, 1, 0.0, kRegisterSlot);
    UpdateEffects(0.1);
    EXPECT_FALSE(kept->Registered());
    EXPECT_TRUE(kept->Started());
    EXPECT_EQ(LayerTaskCount(16), 1);
    ::ClearTasks();
    EXPECT_TRUE(kept->Started());  // still alive: the table never owned it again
    delete kept;
}

TEST_F(effect_task_test, tasks_made_while_the_actor_flag_is_set_get_the_actor_bit)
{
    ActorEffectFlag = true;
    auto* actor = new probe_task_t(16, kUpdateOrdinary, 0.0, kRegisterSlot);
    auto* everything = new probe_task_t(16, kAllBits, 0.0, kRegisterSlot);
    // The mask is settled in the constructor, so switching the flag off before the checks changes
    // nothing.
    ActorEffectFlag = false;
    EXPECT_EQ(actor->UpdateMask, kUpdateActor);
    EXPECT_EQ(everything->UpdateMask, kAllBits);
}

TEST_F(effect_task_test, while_the_front_switch_is_on_new_tasks_go_first_and_plain_billboards_take_the_second_kind)
{
    new probe_task_t(16, 1, 0.0, kRegisterSlot);
    new probe_task_t(16, 1, 0.0, kRegisterSlot);
    probe_task_t* front = nullptr;
    probe_task_t* unregistered = nullptr;
    // These billboards are never registered, so the test owns them.
    std::unique_ptr<CBillboard> plain, other;
    {
        const effect_front_scope_t on(true);
        // Asks for plain slot mode, yet must land in slot 0 ahead of the two older tasks because
        // the switch is on.
        front = new probe_task_t(16, 1, 0.0, kRegisterSlot);
        unregistered = new probe_task_t(16, 1, 0.0, kRegisterNone);
        const PrimitiveDesc desc(D3DXVECTOR3(0.0f, 0.0f, 5.0f), D3DXVECTOR2(1.0f, 1.0f), ~0u);
        plain = std::make_unique<CBillboard>(desc, 1.0, 1);
        other = std::make_unique<CBillboard>(desc, 1.0, 5);
        {
            const effect_front_scope_t off(false);
            EXPECT_FALSE(effect_front_switch);
        }
        EXPECT_TRUE(effect_front_switch) << "an inner scope puts the outer value back";
    }
    EXPECT_FALSE(effect_front_switch);
    EXPECT_EQ(front->TaskSlot, 0);
    EXPECT_FALSE(unregistered->Registered()) << "a task that asks for no register mode stays out";
    delete unregistered;
    // Render type 1 turns into 2 under the switch; type 5 is left as it is.
    EXPECT_EQ(plain->RenderType, 2);
    EXPECT_EQ(other->RenderType, 5);
}

TEST_F(effect_task_test, layers_draw_in_their_passes)
{
    struct row_t {
        std::int32_t drawLayer;
        std::vector<std::int32_t> taskLayers;
        std::vector<std::int32_t> drawn;
    };
    // A pass is not simply its own layer: pass 2 draws layer 3, pass 5 draws layer 5 and then
    // layer 3, and passes 1 and 4 draw their own tasks twice. Layer 3 is absent from passes 4 and
    // 6.
    const row_t rows[] = {
        {2, {3}, {3}},
        {5, {3, 5}, {5, 3}},
        {1, {1}, {1, 1}},
        {4, {4, 3}, {4, 4}},
        {6, {3}, {}},
    };
    for (const row_t& row : rows) {
        ::ClearTasks();
        std::vector<std::int32_t> drawn;
        for (std::int32_t layer : row.taskLayers) new probe_task_t(layer, 1, 0.0, kRegisterSlot, &drawn);
        UpdateEffects(0.0);
        ::DrawEffectLayer(row.drawLayer, kAllBits);
        EXPECT_EQ(drawn, row.drawn) << "layer " << row.drawLayer;
        // A pass that draws nothing is not held to any value of the current layer.
        if (!row.drawn.empty()) {
            EXPECT_EQ(CurrentDrawLayer, row.drawLayer);
        }
    }
}

TEST_F(effect_task_test, a_pass_draws_the_tasks_of_its_layer_after_slots_are_freed_reused_and_shifted_by_a_front_task)
{
    std::vector<std::int32_t> drawn;
    auto* a = new probe_task_t(6, 1, 0.0, kRegisterSlot, &drawn);
    auto* b = new probe_task_t(7, 1, 0.0, kRegisterSlot, &drawn);
    new probe_task_t(6, 1, 0.0, kRegisterSlot, &drawn);
    delete b;
    auto* reused = new probe_task_t(6, 1, 0.0, kRegisterSlot, &drawn);
    ASSERT_EQ(reused->TaskSlot, 1);
    auto* front = new probe_task_t(7, 1, 0.0, kRegisterFront, &drawn);
    ASSERT_EQ(front->TaskSlot, 0);
    // The front task has pushed a to slot 1, the reused task to 2 and the oldest remaining one to
    // 3. Deleting a must therefore free slot 1 and leave one task of layer 7 and two of layer 6.
    delete a;
    UpdateEffects(0.0);
    const std::pair<std::int32_t, std::vector<std::int32_t>> passes[] = {{6, {6, 6}}, {7, {7}}, {16, {}}};
    for (const auto& [layer, expected] : passes) {
        // All the probes write to the same list, so each pass needs it empty.
        drawn.clear();
        ::DrawEffectLayer(layer, kAllBits);
        EXPECT_EQ(drawn, expected) << "layer " << layer;
    }
}

TEST_F(effect_task_test, unstarted_or_waiting_tasks_are_not_drawn)
{
    std::vector<std::int32_t> drawn;
    new probe_task_t(16, 1, 0.0, kRegisterSlot, &drawn);
    ::DrawEffectLayer(16, kAllBits);
    EXPECT_TRUE(drawn.empty());
    // Before this update the task was skipped although it had no delay. Now only the bits decide:
    // its mask is 1, so a draw with 2 skips it and a draw with 1 reaches it.
    UpdateEffects(0.0);
    ::DrawEffectLayer(16, 2);
    EXPECT_TRUE(drawn.empty());
    ::DrawEffectLayer(16, 1);
    EXPECT_EQ(drawn.size(), 1u);
}

}  // namespace
}  // namespace rothmel::test
