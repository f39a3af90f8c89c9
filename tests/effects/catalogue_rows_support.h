// What the catalogue's range tests share: a fresh log per test, the sounds played, each live task
// once, and a request for a number at a fixed place and scale.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "effect_log_support.h"
#include "effects/catalogue/play_effect.h"
#include "element_effect_support.h"

namespace rothmel::test {

class catalogue_rows_fixture : public element_effect_test {
protected:
    void SetUp() override
    {
        ResetEffectLog();
        element_effect_test::SetUp();
    }
    // The sound names played from the given index on.
    std::vector<std::string> RowSounds(std::size_t first = 0) const
    {
        std::vector<std::string> names;
        for (const std::u16string& name : PlayedNames(first)) names.emplace_back(name.begin(), name.end());
        return names;
    }
};

// Each live task of a class once, however many slots of the table hold it.
template <class Task>
std::vector<Task*> DistinctTasks(std::vector<Task*> tasks)
{
    std::sort(tasks.begin(), tasks.end());
    tasks.erase(std::unique(tasks.begin(), tasks.end()), tasks.end());
    return tasks;
}

inline EffectRequest CatalogueRowRequest(std::int32_t number)
{
    EffectRequest request;
    request.number = number;
    request.position = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    request.scale = 2.0f;
    return request;
}

}  // namespace rothmel::test
