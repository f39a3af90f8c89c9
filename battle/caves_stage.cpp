#include "battle/caves_stage.h"

#include "framework/stage_hand_back.h"
#include "framework/test_stage.h"

namespace rothmel::battle {

namespace {

constexpr std::string_view kPrefix = "caves:";
constexpr int kFloors = 3;

}  // namespace

std::optional<int> ParseCavesStageValue(std::string_view value)
{
    if (!value.starts_with(kPrefix) || value.size() != kPrefix.size() + 1)
        return std::nullopt;
    const int floor = value.back() - '0';
    if (floor < 1 || floor > kFloors)
        return std::nullopt;
    return floor;
}

void InstallCavesStage()
{
    test_stage::AddStageContent(
        {[](std::string_view value) { return ParseCavesStageValue(value).has_value(); }, test_stage::HandStageBack});
}

}  // namespace rothmel::battle
