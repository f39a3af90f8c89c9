// The scene-layer functions of the script interface: _layer, _clear, _rename, _priority,
// _block_thumbnail and _setbgcolor. The operations are plain functions beside their bindings.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include <lua.hpp>

void RegisterSceneLayerFunctions(lua_State* L);

// _layer: an empty file makes a colour layer of (alpha, red, green, blue), width x height (1280 x
// 720 when negative); "#name" copies a layer; any other file is a picture of the folder "visual"
// ("..\" takes the rest as it stands) scaled by width and height (1.0 when negative). A negative
// order is 1 for a named layer and 0 for the unnamed "BG". The layer becomes the current one.
void ScriptLayer(std::u16string_view file, std::u16string_view name, std::int32_t alpha, std::int32_t red,
                 std::int32_t green, std::int32_t blue, std::int32_t order, double width, double height);
// _clear: no or an empty name removes every entry and makes the background opaque black.
void ScriptClear(std::optional<std::u16string_view> name);
void ScriptSetBackgroundColour(std::int32_t red, std::int32_t green, std::int32_t blue);
