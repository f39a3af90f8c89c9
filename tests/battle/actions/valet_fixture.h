// Test support for companions coming and going: the capture fixture with the battle's unit
// operations filled plainly, the successor's condition (passive 134), and battle parameters whose
// deliverable lists hold the leaving kind alone, one other kind or two.
#pragma once
#include <string>
#include <vector>

#include "battle/actions/capture_fixture.h"
#include "battle/actions/system_ops_fixture.h"
#include "zentlib/data/battle_params.h"

namespace rothmel::battle::test {

// One id ties three things together: the btPassive row with 134, the btCondition row, and whatever
// skill row or test names this condition.
inline constexpr std::int32_t kSuccessorCondition = 0x2400002B;
// The three skill ids double as btParam keys, each with its own deliverable list.
inline constexpr std::int32_t kOwnKindOnly = 0x22000410;
inline constexpr std::int32_t kOneSuccessor = 0x22000411;
inline constexpr std::int32_t kTwoSuccessors = 0x22000412;

class valet_fixture : public capture_fixture {
protected:
    static info::conditioninf_t successor_condition()
    {
        auto record = rothmel::test::blank<info::conditioninf_t>();
        record.id = kSuccessorCondition;
        // Each slot is a pair of 16-bit values, four bytes apart: slot 0 fills offsets 24 and 26,
        // slot 5 fills 44 and 46, so bytes 24 to 47 are written without a gap.
        for (std::size_t slot = 0; slot < 6; ++slot) {
            fields::write_at<std::int16_t>(record, 24 + 4 * slot, 5);
            fields::write_at<std::int16_t>(record, 26 + 4 * slot, 5);
        }
        return record;
    }

    // The base writes its tables first, so the btPassive and btCondition documents written here
    // are the later ones. Each table is invalidated only after its document is written, so that
    // the next read finds the new rows.
    void write_tables() override
    {
        capture_fixture::write_tables();
        folder_.write("btPassive", rothmel::test::fld1_of(std::vector<info::passiveinf_t>{
                                       passive_row(kSuccessorCondition, 134, 0),
                                   }));
        tables::btPassive.invalidate();
        folder_.write("btCondition", rothmel::test::fld1_of(std::vector<info::conditioninf_t>{
                                         successor_condition(),
                                     }));
        tables::btCondition.invalidate();
        // Keys are the ids in decimal: kOwnKindOnly, 0x22000410, becomes "570426384". The kinds
        // arrive as ready text, so a list of two brings its own comma.
        const auto list = [](std::int32_t id, const std::string& kinds) {
            return "\"" + std::to_string(id) + "\": {\"deliverable\": [{\"1\": [" + kinds + "]}]}";
        };
        folder_.write("btParam", text_document("{" + list(kOwnKindOnly, std::to_string(kCompanion)) + ", " +
                                               list(kOneSuccessor, std::to_string(kSecondCompanion)) + ", " +
                                               list(kTwoSuccessors, std::to_string(kSecondCompanion) + ", " +
                                                                        std::to_string(kThirdCompanion)) +
                                               "}"));
        set_bt_param(nullptr);
    }
    void TearDown() override
    {
        set_bt_param(nullptr);
        capture_fixture::TearDown();
    }

    // The unit of the kind on the battle's unit map, if any.
    std::shared_ptr<unit::unit_t> valet_of_kind(std::int32_t kind) const
    {
        // Entries without a unit or a record are skipped. With two units of one kind, the first in
        // map order is returned.
        for (const auto& [serial, unit] : system_.units)
            if (unit != nullptr && unit->record != nullptr && unit->record->id == kind)
                return unit;
        return nullptr;
    }

    // Built on the base's system_, which therefore exists before it and outlives it. Tests read
    // its valet_spawns to tell whether anybody was brought in.
    system_ops_fixture ops_{system_};
};

}  // namespace rothmel::battle::test
