// Effect tests on the recording device: an application object with a 1280 x 720 device, a
// camera at the origin looking down +z, the effect view captured, an empty task table and a
// sound sink that keeps what it is asked to play.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "effect_test_support.h"
#include "effects/framework/billboard.h"
#include "effects/framework/effect_view.h"
#include "effects/framework/sound_effect.h"
#include "framework/recording_device.h"

namespace rothmel::test {

struct played_sound_t {
    std::u16string path;
    std::int32_t attenuation;
};

class effect_device_test : public effect_table_test {
protected:
    void SetUp() override
    {
        effect_table_test::SetUp();
        device_ = std::make_unique<recording_device_t>();
        D3D_SetPerspective(1.0471976f, 1280.0f / 720.0f, 1.0f, 2000.0f);
        D3D_SetLookAt(D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1.0f), D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        EffectView::Capture();
        SetEffectSoundSink([this](const std::u16string& path, std::int32_t attenuation) {
            played.push_back({path, attenuation});
            return S_OK;
        });
        device_->log().Clear();
    }
    void TearDown() override
    {
        effect_table_test::TearDown();
        SetEffectSoundSink({});
        device_.reset();
    }

    gfx::recording_log_t& log() { return device_->log(); }
    IDirect3DDevice9Ex* device() { return device_->device(); }

    // The vertices of a recorded draw.
    template <class Vertex>
    static std::vector<Vertex> Vertices(const gfx::recorded_draw_t& draw)
    {
        std::vector<Vertex> out(draw.vertices.size() / sizeof(Vertex));
        if (!out.empty()) std::memcpy(out.data(), draw.vertices.data(), out.size() * sizeof(Vertex));
        return out;
    }

    // The names played so far, in order: each path's file name without its extension.
    std::vector<std::u16string> PlayedNames() const
    {
        std::vector<std::u16string> names;
        for (const played_sound_t& sound : played) {
            std::u16string name = sound.path.substr(sound.path.find_last_of(u"\\/") + 1);
            names.push_back(name.substr(0, name.find(u'.')));
        }
        return names;
    }

    std::vector<played_sound_t> played;

private:
    std::unique_ptr<recording_device_t> device_;
};

}  // namespace rothmel::test
