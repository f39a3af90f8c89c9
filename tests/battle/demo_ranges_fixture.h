// Test support for targeting over the demo's own data: the demo tables with the demo's range
// table, read again for every test. Needs the demo_data target.
#pragma once
#include "battle/demo_battle_fixture.h"
#include "battle/logic/targeting/range_table.h"

namespace rothmel::battle::test {

class demo_ranges_fixture : public demo_battle_fixture {
protected:
    void SetUp() override
    {
        demo_battle_fixture::SetUp();
        folder_.write("btRange", demo_file_bytes(demo_stage() / "data" / "btRange.dat"));
        logic::unload_range_table();
    }
    void TearDown() override
    {
        logic::unload_range_table();
        demo_battle_fixture::TearDown();
    }
};

}  // namespace rothmel::battle::test
