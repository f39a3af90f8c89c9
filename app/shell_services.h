// What the application shell calls in the subsystems built on top of it: the Direct3D application
// and its device, the script host and scenes, menus and widgets, the system menus and disguise
// screens, the launcher and settings dialogs, the Rig2D layer, input devices and sound. Those
// libraries sit above the shell, so each hands its functions over at start-up; a function that
// is not set behaves as the shell's steps expect when its object does not exist (no device, no
// script on the stack, no disguise screen, no launcher template ...).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/hresult.h"
#include "platform/win/win_types.h"

class D3DTexture;

namespace rothmel::app {

struct graphics_services_t {
    // Start-up and shutdown.
    std::function<bool(bool use9On12)> create_direct3d;
    std::function<HRESULT(HWND window)> set_device;  // presentation parameters and adapter as chosen
    std::function<bool()> device_can_mipmap;
    std::function<void()> report_display_info;
    std::function<bool()> start_gdi_plus;
    std::function<void()> stop_gdi_plus;
    std::function<void()> add_texture_reset_callback;
    std::function<void()> remove_texture_reset_callback;
    std::function<void()> release_all_textures;
    std::function<void()> destroy_direct3d;
    // The process locale from the language record's names: it decides how texture and image
    // cache keys are lower-cased.
    std::function<void(const std::string& localeName, const std::string& utf8LocaleName)> apply_process_locale;
    // The decoded-image cache's budget from the memory size, and whether loads use it.
    std::function<void(bool enabled)> init_image_cache;

    // The application object and its device.
    std::function<bool()> has_application;
    std::function<bool()> has_device;
    std::function<HRESULT()> test_cooperative_level;
    std::function<HRESULT()> reset;  // with the application's presentation parameters
    std::function<bool()> device_full_screen;  // the device runs full screen
    std::function<bool()> can_switch_mode;
    std::function<int()> adapter;
    std::function<bool(RECT& monitor)> adapter_monitor;
    std::function<bool()> present_windowed;  // the presentation parameters ask for a window
    std::function<void(bool windowed, int width, int height)> set_present_mode;
    std::function<void()> refresh_present_parameters;
    std::function<HRESULT(bool enable)> set_dialog_box_mode;  // S_OK without a device

    // One frame.
    std::function<HRESULT()> begin_scene;
    std::function<HRESULT()> end_scene;
    std::function<HRESULT(std::uint32_t colour)> clear_target;
    std::function<void()> set_screen_space_states;  // point filtering, no depth or fog, alpha blending
    std::function<void()> set_alpha_blend_states;
    std::function<HRESULT()> present;
    std::function<void(double delta)> run_plane_callbacks;
    std::function<void()> draw_overlay_planes;

    // Cursor pictures: load the sheet, hand a cell to the cursor or draw it as a screen quad.
    std::function<bool(const std::u16string& path, std::vector<std::uint32_t>& argb, int& width, int& height)>
        load_image;
    std::function<bool(const std::vector<std::uint32_t>& argb, int width, int height)> set_software_cursor;
    std::function<void(float x, float y)> draw_software_cursor;
    std::function<void()> release_software_cursor;
    // The HWCursor setting is on and the device can show a colour cursor.
    std::function<bool()> use_hardware_cursor;

    // Screenshots and the overlay.
    std::function<bool(const std::u16string& path, int format, const RECT& area)> save_back_buffer;
    std::function<bool(const std::u16string& text, int fontHeight, int x, int y, std::uint32_t colour)> draw_overlay_text;
    // Clears what the overlay text and its shadow cover (shadow: its offset in pixels).
    std::function<bool(const std::u16string& text, int fontHeight, int x, int y, int shadow)> clear_overlay_backdrop;
    std::function<std::string()> back_buffer_format_name;
    std::function<std::string()> display_format_name;
    std::function<int()> refresh_rate;
};

struct script_services_t {
    std::function<bool()> script_stack_empty;  // also when the script host does not exist
    std::function<std::u16string()> last_script_file;
    std::function<void(double delta)> advance_sprites;
    std::function<void()> draw_sprites;
    std::function<void()> take_save_snapshot;
    std::function<void()> reset_scene_layer;
    std::function<void()> close_script_system;
    std::function<void(const std::u16string& file)> start_script_system;
    std::function<bool(const std::u16string& file, const char* label)> exec_script;
    std::function<void()> init_var;
    std::function<void()> add_reset_callback;
    std::function<void(std::int32_t wheelRestart)> set_wheel_restart;
    std::function<void()> restart_scripts;
    std::function<void()> toggle_fast_forward;
    std::function<void()> toggle_auto_advance;
    std::function<bool()> fast_forward_on;
    std::function<bool()> auto_advance_on;
    std::function<void()> open_backlog;
    std::function<bool()> backlog_allowed;        // scene state that allows the backlog
    std::function<bool()> auto_advance_allowed;   // scene state that allows automatic advance
    std::function<bool()> fast_forward_allowed;   // scene state that allows fast-forward
    std::function<void(bool paused)> pause_scene_sounds;
    std::function<void()> dump_save_state;
    std::function<void(LPARAM request)> run_text_entry;
};

struct menu_services_t {
    // Widgets and legacy menus.
    std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)> legacy_menu_hook;
    std::function<void(double delta)> advance_menus;
    std::function<void()> draw_menus;
    std::function<void()> clear_widget_drawn_bits;
    std::function<void()> draw_leftover_widgets;
    std::function<void(const std::u16string& path)> load_frame_pictures;
    std::function<bool()> all_legacy_menus_finished;
    // The window's command menu drawn in the game, opened at a client position; game time stands
    // still while it is open.
    std::function<void(POINT at)> open_window_menu;
    std::function<bool()> window_menu_open;

    // Disguise screens.
    std::function<bool()> disguise_active;
    std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)> disguise_filter;
    std::function<int()> disguise_close;
    std::function<bool()> disguise_present;
    std::function<void()> disguise_relayout;
    std::function<int()> disguise_show_command;
    std::function<bool()> can_toggle_disguise;
    std::function<void()> toggle_disguise;

    // System menus and saving.
    std::function<void(int command, int mode, int slot)> save_load_command;
    std::function<void()> confirm_quit;
    std::function<void()> confirm_return_to_title;
    std::function<bool()> system_menu_flag;
    std::function<bool()> can_open_system_menu;
    std::function<bool()> open_system_menu;
    // The save and the load menu opened over the story scene.
    std::function<void()> open_save_menu;
    std::function<void()> open_load_menu;
    std::function<bool()> busy;
    std::function<bool()> save_load_menu_open;
    std::function<bool()> modal_flag;
    std::function<bool()> loading_allowed;
    std::function<bool()> saving_allowed;
    std::function<bool()> title_allowed;
    std::function<bool()> quick_save_exists;
    std::function<bool()> quitting_forbidden;
    std::function<void()> prepare_save_slots;
    // Dates, captions, states and the bold newest item of the File popup's slot items.
    std::function<void()> update_save_menus;
    // Save-slot thumbnails, the open top-level menus and the title's gallery marks; unset: no
    // menu is open and nothing is stored or marked.
    std::function<int()> top_level_menu_count;
    std::function<void(int slot)> delete_slot_thumbnail;
    std::function<bool(int slot, D3DTexture* thumbnail, bool mosaic, const std::u16string& caption)>
        save_slot_thumbnail;
    std::function<void(const std::u16string& name)> set_me_flag;
    // A scene's save point: fills the save-point buffer (its 272-byte header, then the script
    // variables) and, with writeNow, the rotating auto-save slots. The buffer's header as stored,
    // empty before the first save point. Unset: nothing is stored.
    std::function<void(const std::u16string& title, const std::string& label, bool writeNow)> store_save_point;
    // Refreshes only the game data of the save-point buffer (its header and script variables stay):
    // the battle's resume points. Unset: nothing is stored.
    std::function<void()> refresh_save_point_data;
    std::function<std::vector<std::uint8_t>()> save_point_header;
};

struct launcher_services_t {
    std::function<int()> language_dialog;   // 2 ends the program
    std::function<int()> launcher_dialog;   // 2 ends the program; unset: no template, defaults
    // The display settings into the device parameters and the screen size; unset: the window
    // at the standard size.
    std::function<void()> refresh_display_settings;
    std::function<bool()> run_automatic_update;
    std::function<void()> set_up_message_font;
    std::function<void(int command)> open_config;
    std::function<void(const std::u16string& screenshot)> post_screenshot;
    std::function<bool()> account_logged_in;
    std::function<void()> build_system_information;
    std::function<std::u16string()> nickname;
};

struct rig2d_services_t {
    std::function<void()> start;
    std::function<void()> stop;
};

struct device_services_t {
    // Input devices.
    std::function<bool()> input_initialize;
    std::function<bool()> input_exists;
    std::function<bool(HWND, UINT, WPARAM, LPARAM)> input_message;  // true: consumed
    std::function<void(bool acquire)> set_acquire;
    std::function<void(bool clear)> reset_state;
    std::function<bool()> poll;  // live frames; true when pad button 9 went down
    std::function<void(double delta)> advance_input_clock;
    std::function<bool()> take_changed;  // the input-changed byte, cleared on reading
    std::function<void(bool held)> hold_back_input;  // true: the game reads no input until false
    std::function<std::int32_t()> wheel_restart;
    std::function<void()> input_uninitialize;

    // Sound.
    std::function<void()> sound_initialize;
    std::function<void()> sound_release;
    std::function<void(HWND mainWindow)> create_music_window;
    std::function<void(bool paused)> pause_music;
    std::function<void(const char* name)> play_sound_once;
};

struct text_services_t {
    std::function<void(int phase)> set_work_buffer_phase;
    std::function<void()> refresh_work_buffers;
};

struct framework_services_t {
    // Every frame before the processes update: starts what waits for the start script.
    std::function<void()> before_update;
};

struct shell_services_t {
    text_services_t text;
    graphics_services_t graphics;
    script_services_t script;
    menu_services_t menus;
    launcher_services_t launcher;
    rig2d_services_t rig2d;
    device_services_t devices;
    framework_services_t framework;
};

// The one set the shell uses; subsystems fill their parts before RunGame.
shell_services_t& ShellServices();

// Calls a service when it is set, else returns the fallback.
template <class R, class... A, class... P>
R CallOr(const std::function<R(A...)>& f, R fallback, P&&... args)
{
    return f ? f(std::forward<P>(args)...) : fallback;
}
template <class R, class... A, class... P>
void CallIf(const std::function<R(A...)>& f, P&&... args)
{
    if (f) f(std::forward<P>(args)...);
}

// Whether a disguise screen stands in for the game now (none without the disguise library).
inline bool DisguiseActive() { return CallOr(ShellServices().menus.disguise_active, false); }

}  // namespace rothmel::app
