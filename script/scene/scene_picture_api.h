// The scene commands of the script interface that change a layer's picture and its frame
// sequences (_patch, _preload_animepage, _apply_animepage, _setanime, _playanime) and make
// scene sprites (_sprite). The operations are plain functions beside their bindings.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "script/sprite/scene_list.h"

void RegisterScenePictureFunctions(lua_State* L);

// The longest run of frames one "n-m" range of a sequence definition adds; a longer range is
// cut there (and logged) so that a script cannot make the sequence grow without end.
inline constexpr std::int32_t kMaxSequenceRange = 1024;

// Appends the steps of a sequence definition ("s80p0-3w1000-3000a[blink]") to steps; letters
// are read without regard to case, characters that mean nothing are skipped.
void ParseFrameSequence(std::string_view definition, std::vector<AnimeFrameStep>& steps);

// The file that exists only while a difference picture is drawn into a layer (save folder).
std::u16string DifferenceMarkerPath();

// _patch: draws visual\<picture> into the entry's layer at (x, y).
void ScriptPatch(std::u16string_view picture, std::u16string_view entry, std::int32_t x, std::int32_t y);
// _preload_animepage: queues the picture as the layer's next patch; its index, -1 without a layer.
std::int32_t ScriptPreloadAnimePage(std::u16string_view picture, std::u16string_view entry, std::int32_t x,
                                    std::int32_t y);
// _apply_animepage: draws queued patch `index` into the entry's layer.
void ScriptApplyAnimePage(std::int32_t index, std::u16string_view entry);
void ScriptSetAnime(std::string_view sequence, std::string_view definition, std::u16string_view entry);
void ScriptPlayAnime(std::u16string_view entry, std::string_view sequence);
// _sprite: an empty name is "sp%04d" of a counter that runs for the program's life.
void ScriptSprite(std::u16string_view name, std::u16string_view file, double x, double y,
                  std::string_view animation, bool loop);
// Fills the page runner's hook that shows a frame of a layer's sequence (its queued patch).
void InstallSequenceFrameHook();
