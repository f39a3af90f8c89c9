// What the tests of the element effects share: the recording device fixture with a seeded
// engine, the particles alive in a vertex manager, and frames of fixed length.
#pragma once
#include <string>
#include <vector>

#include "base/random.h"
#include "effect_device_support.h"
#include "effects/framework/effect_task.h"
#include "effects/framework/vertex_manager.h"
#include "sound/sound_levels.h"

namespace rothmel::test {

class element_effect_test : public effect_device_test {
protected:
    void SetUp() override
    {
        effect_device_test::SetUp();
        xorshift128State = {123456789u, 362436069u, 521288629u, 88675123u};
        savedSoundLevel_ = soundEffectLevel;
        soundEffectLevel = 10000;
    }
    void TearDown() override
    {
        soundEffectLevel = savedSoundLevel_;
        effect_device_test::TearDown();
    }

    // Live particles of a render type.
    static std::vector<CBillboard*> LiveParticles(std::int32_t renderType)
    {
        std::vector<CBillboard*> out;
        if (const CVertexMgr* manager = VertexMgrFor(renderType))
            for (CBillboard* particle : manager->Particles())
                if (particle != nullptr) out.push_back(particle);
        return out;
    }
    static std::size_t LiveCount(std::int32_t renderType)
    {
        const CVertexMgr* manager = VertexMgrFor(renderType);
        return manager == nullptr ? 0u : manager->LiveCount();
    }
    // Runs frames of the given length for the given seconds.
    static void RunFrames(double seconds, double frame = 1.0 / 60.0)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += frame) UpdateEffects(frame);
    }
    // Whether the name was started within the last 0.05 s of frame time (the test itself then
    // counts as a start of it).
    static bool RecentlyPlayed(std::u16string_view name) { return !RegisterRecentSE(name); }
    // The names of the sounds played from the given index on, without folder and extension.
    std::vector<std::u16string> PlayedNames(std::size_t first = 0) const
    {
        std::vector<std::u16string> names;
        for (std::size_t i = first; i < played.size(); ++i) {
            const std::u16string& path = played[i].path;
            const std::size_t slash = path.find_last_of(u"\\/");
            const std::u16string file = path.substr(slash == std::u16string::npos ? 0 : slash + 1);
            names.push_back(file.substr(0, file.find(u'.')));
        }
        return names;
    }
    // Registered tasks of a class.
    template <class Task>
    static std::vector<Task*> TasksOf()
    {
        std::vector<Task*> out;
        for (CEffect* task : TaskTable())
            if (auto* typed = dynamic_cast<Task*>(task)) out.push_back(typed);
        return out;
    }

    // An unregistered effect registered and kept after its end, as its owner would; the test
    // deletes it.
    template <class Task>
    static Task* OwnedByTest(Task* task)
    {
        task->Flags |= kTaskKeepAfterFinish;
        task->RegisterTask(kRegisterSlot);
        return task;
    }

private:
    std::int32_t savedSoundLevel_ = 0;
};

}  // namespace rothmel::test
