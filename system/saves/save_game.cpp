/*
 * Builds save points from the running game, writes them to slots and brings them back. A save
 * point is filled in memory first and kept, so the later write to a slot adds the replay block and
 * stores it. Loading reads the file into a local holder and parses its variables and document
 * there; the scene is reset only once both checks pass. Then come variables, system flags, game
 * data, memory variables and, unless the scene is kept, the script with its recorded choices. Both
 * directions share one slot directory for file names and slot records.
 */
#include "system/saves/save_game.h"

#include <vector>

#include "app/platform_services.h"
#include "app/shell_services.h"
#include "base/debug_log.h"
#include "base/file_names.h"
#include "graphics/device/texture.h"
#include "platform/byte_order.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "platform/gfx/d3dx_buffer.h"
#include "platform/gfx/d3dx_tex.h"
#include "script/bindings/memory_variables.h"
#include "script/host/lua_host.h"
#include "script/host/script_engine.h"
#include "script/host/script_files.h"
#include "script/host/script_variables.h"
#include "script/scene/save_point.h"
#include "script/scene/save_snapshot.h"
#include "script/scene/scene_replay.h"
#include "script/scene/scene_state.h"
#include "zentlib/store/save_document.h"

namespace rothmel::saves {

namespace {

constexpr char product_key[] = "brenmora_2";
constexpr int system_flag_replay_pages_off = 11;
constexpr int system_flags_set_after_load[] = {0, 1, 2};
constexpr int system_flag_cleared_after_load = 13;

std::unique_ptr<slot_directory_t>& DirectoryHolder()
{
    static std::unique_ptr<slot_directory_t> directory;
    return directory;
}

std::map<int, int> CommandSlots(int first)
{
    std::map<int, int> slots;
    for (int slot = 0; slot < slot_count; ++slot)
        slots.emplace(first + slot, slot);
    return slots;
}

std::optional<int> SlotOf(const std::map<int, int>& commands, int command)
{
    const auto found = commands.find(command);
    if (found == commands.end())
        return std::nullopt;
    return found->second;
}

std::string Utf8(std::u16string_view text)
{
    // A UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for two units),
    // so one call is enough. Empty text and a failed conversion both end as an empty string.
    std::string out(text.size() * 3, '\0');
    const int length = platform::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                     out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return out;
}

std::u16string WideFromUtf8(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    const int length = platform::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                                     out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return out;
}

std::uint32_t ProgramVersionWord()
{
    const VS_FIXEDFILEINFO* version = GetProgramVersion();
    if (version == nullptr)
        return 0;
    const std::uint32_t major = (version->dwProductVersionMS >> 16) & 0xFF;
    const std::uint32_t minor = version->dwProductVersionMS & 0xFF;
    // Version 1.2.3 packs to 0x01020003: one byte each for major and minor, then sixteen bits for
    // the third number. The fourth is dropped.
    return ((major << 8 | minor) << 16) | (version->dwProductVersionLS >> 16);
}

// The caption as the header holds it, up to its terminator.
std::u16string_view StoredCaption(const save_header_t& header)
{
    const std::u16string_view field(header.caption, std::size(header.caption));
    return field.substr(0, field.find(u'\0'));
}

void FillHeader(save_header_t& header, const std::u16string& caption, std::string_view label)
{
    header.length = save_header_size;
    header.version = save_version;
    header.valid = 1;
    header.program_version = ProgramVersionWord();
    std::fill(std::begin(header.product), std::end(header.product), '\0');
    std::copy(std::begin(product_key), std::end(product_key), header.product);
    if (!caption.empty() && caption.front() != u'*')
        set_save_caption(header, caption);
    const char16_t* script = GetStackScriptName(0);
    set_save_text(header.script, Utf8(script != nullptr ? script : u""));
    const char* top_label = GetStackLabel(0);
    set_save_text(header.label, !label.empty() ? label : std::string_view(top_label != nullptr ? top_label : ""));
}

std::vector<std::uint8_t> ReplayBlock()
{
    // The page counter is stored only when the save point state has no_label set and the flag is
    // 0; otherwise a 0 takes its place. The layout must match ApplyReplayBlock: three words, then
    // two per choice, so two choices make 12 + 16 = 28 bytes.
    const bool counts_pages = GetSavePointState().no_label && GetSystemFlag(system_flag_replay_pages_off) == 0;
    std::vector<std::uint8_t> block;
    platform::AppendU32(block, 1);
    platform::AppendU32(block, counts_pages ? static_cast<std::uint32_t>(SceneState.page_counter) : 0);
    platform::AppendU32(block, static_cast<std::uint32_t>(SceneState.recorded_choices.size()));
    for (const auto& [result, code] : SceneState.recorded_choices) {
        platform::AppendU32(block, static_cast<std::uint32_t>(result));
        platform::AppendU32(block, static_cast<std::uint32_t>(code));
    }
    return block;
}

const char* KindWord(int slot) { return IsAutoSlot(slot) ? "Auto" : slot == interrupt_slot ? "Interrupt" : "Normal"; }

// A plain copy of the slot's file is tried first; the save point is written out again only if that
// fails. When both fail it is only logged, so the auto save itself still counts as done.
void KeepAutoSaveAsGlobalData(const save_point_t& point, int slot)
{
    slot_directory_t& slots = Slots();
    const std::u16string global = slots.GlobalDataFileName();
    if (!slots.storage().CopyFile(global, slots.SlotFileName(slot)) && !slots.WriteSave(global, point))
        DebugPrintf("%s:%s: error. Global game data(%d) save error.", "saveload", "SaveGameData", global_data_number);
}

// What a load restores, checked whole before the running game changes.
struct checked_save_t {
    save_point_t point;
    ScriptVariableMap variables;
    std::optional<document_value_t> document;
};

bool CheckData(checked_save_t& save)
{
    const std::vector<std::uint8_t>& data = save.point.data;
    // A save without data passes with the document left unset, so callers must test for that
    // before they dereference it. Non-empty data passes only with a document.
    if (data.empty())
        return true;
    if (data.size() < kScriptChunkHeaderSize || platform::LoadU32(data.data()) != kScriptChunkMagic ||
        !Script::SetData(save.variables, data.data(), data.size())) {
        DebugPrintf("%s:%s: error. Script::SetData", "script", "LoadScriptData");
        DebugPrintf("%s:%s: error. LoadScriptData", "saveload", "LoadGameData");
        return false;
    }
    // The word at offset 8 is the chunk's length; the document sections begin right behind the
    // chunk and run to the end of the data.
    const std::uint32_t chunk = platform::LoadU32(data.data() + 8);
    save.document = ParseGameDataSections(data.data() + chunk, data.data() + data.size());
    if (!save.document)
        DebugPrintf("%s:%s: error. the game data document does not read", "saveload", "LoadGameData");
    return save.document.has_value();
}

void ApplySystemFlagsAfterLoad()
{
    for (const int flag : system_flags_set_after_load)
        StoreSystemFlag(flag, 1);
    StoreSystemFlag(system_flag_cleared_after_load, 0);
}

// The replay block: {1, page count, choice count, choices}; nothing when it is short.
bool ApplyReplayBlock(const std::vector<std::uint8_t>& block)
{
    if (block.size() < 12)
        return false;
    const std::uint32_t pages = platform::LoadU32(block.data() + 4);
    const std::uint32_t count = platform::LoadU32(block.data() + 8);
    // Dividing the space left avoids the overflow that count * 8 could have: a 28-byte block
    // leaves 16 bytes and so allows 2 choices. Nothing recorded is changed before this test
    // passes.
    if (count > (block.size() - 12) / 8)
        return false;
    SceneState.recorded_choices.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = block.data() + 12 + 8 * i;
        SceneState.recorded_choices.emplace_back(static_cast<std::int32_t>(platform::LoadU32(record)),
                                                 static_cast<std::int32_t>(platform::LoadU32(record + 4)));
    }
    SceneState.page_counter = static_cast<std::int32_t>(pages);
    return true;
}

// The stored script, only as a name inside the script folder; else the script that ran before.
void ResumeScene(const save_point_t& point, const std::u16string& fallback, bool import)
{
    if (!StartScriptSystem())
        return;
    const std::u16string name = WideFromUtf8(point.header.script);
    std::u16string path = name.empty() ? std::u16string() : ContainedScriptFilePath(name, "LoadGameData");
    if (path.empty())
        path = fallback;
    if (path.empty())
        return;
    if (!ExecScript(path.c_str(), point.header.label)) {
        DebugPrintf("%s%s: %s is not found.", "script", ":ExecScript:", Utf8(path).c_str());
        return;
    }
    CallFunction("load_init", nullptr, 0, nullptr);
    // The replay works from the choices and page count in SceneState, so it starts only after the
    // block was taken over whole. Imports and saves below version 2 skip it and stay at the label.
    if (!import && point.header.version >= 2 && ApplyReplayBlock(point.replay))
        ReplayAfterLoad();
}

// A loaded interrupt save leaves the slot lists until the next start; its file goes only once
// the parked copy is made.
void ParkInterruptSave()
{
    slot_directory_t& slots = Slots();
    if (slots.storage().CopyFile(slots.ParkedFileName(interrupt_slot), slots.SlotFileName(interrupt_slot)))
        slots.storage().DeleteFile(slots.SlotFileName(interrupt_slot));
    slots.RefreshSlotRecords(true);
}

}  // namespace

const std::map<int, int>& SaveCommandSlots()
{
    static const std::map<int, int> slots = CommandSlots(save_command_first);
    return slots;
}

const std::map<int, int>& LoadCommandSlots()
{
    static const std::map<int, int> slots = CommandSlots(load_command_first);
    return slots;
}

// One object for the life of the program: what StoreSavePoint puts here is what a later
// SaveGameData writes, and a load that resets the scene replaces it.
save_point_t& RegularSavePoint()
{
    static save_point_t point;
    return point;
}

save_point_t& InterruptSavePoint()
{
    static save_point_t point;
    return point;
}

slot_directory_t& Slots()
{
    auto& directory = DirectoryHolder();
    if (!directory)
        directory = std::make_unique<slot_directory_t>(SaveFilesFolder(), DiskSlotStorage());
    return *directory;
}

// Destroys the directory held until now, so references taken from Slots() earlier must not be used
// again. A null pointer makes the next Slots() call build the default one.
void UseSlotDirectory(std::unique_ptr<slot_directory_t> directory) { DirectoryHolder() = std::move(directory); }

void CopySavePoint(save_point_t& destination, const save_point_t& source) { destination = source; }

int StoreSavePoint(const std::optional<std::u16string>& caption, std::string_view label, bool write, int overwrite,
                   int which)
{
    save_point_t& point = which == 1 ? InterruptSavePoint() : RegularSavePoint();
    std::vector<std::uint8_t> chunk;
    if (caption) {
        FillHeader(point.header, *caption, label);
        // Without a caption the script chunk of the earlier store is reused: it starts at offset 0
        // and ends where the first piece's second value says. The tests keep that range inside the
        // data; if they fail, the variables are read afresh.
        chunk = Script::GetData(ScriptVariables);
    } else if (point.data.size() >= 4 && !point.pieces.empty() && point.pieces.front().second <= point.data.size()) {
        chunk.assign(point.data.begin(), point.data.begin() + point.pieces.front().second);
    } else {
        chunk = Script::GetData(ScriptVariables);
    }
    StoreSaveData(point, chunk);
    if (!write)
        return save_ok;
    const int slot = which == 1 ? interrupt_slot : Slots().NextAutoSlot();
    return SaveGameData(save_command_first + slot, overwrite);
}

int SaveGameData(int command, int overwrite)
{
    const auto slot = SlotOf(SaveCommandSlots(), command);
    if (!slot)
        return save_invalid_slot;
    slot_directory_t& slots = Slots();
    slots.RefreshSlotRecords(false);
    save_point_t& point = *slot == interrupt_slot ? InterruptSavePoint() : RegularSavePoint();
    // An overwrite of 0 protects normal slots only; for the others the argument has no effect.
    if (overwrite == 0 && IsNormalSlot(*slot) && SlotOccupied(slots.Record(*slot)))
        return save_slot_occupied;
    // Taken at write time, not when the point was stored, so page and choices are those of this
    // moment; it must precede WriteSave to get into the file.
    point.replay = ReplayBlock();
    if (!slots.WriteSave(slots.SlotFileName(*slot), point)) {
        // The record stays as it was: the slot still holds what it held before.
        DebugPrintf("%s:%s: error. %s game data(%zu) save error.", "saveload", "SaveGameData", KindWord(*slot),
                    static_cast<std::size_t>(slots.save_number_base + *slot));
        return save_write_failed;
    }
    // Only the file's name: which slot a save went to, without the player's home in the log.
    const std::u16string written = slots.SlotFileName(*slot);
    DebugPrintf("save: %s slot %zu written to %s as \"%s\"", KindWord(*slot),
                static_cast<std::size_t>(slots.save_number_base + *slot),
                Utf8(std::u16string_view(written).substr(platform::FileNamePosition(written))).c_str(),
                Utf8(StoredCaption(point.header)).c_str());
    // An auto save also renews the global data file. The slot's old snapshot belongs to the
    // replaced save and is deleted, and the slot goes on the pending list; the other slots have
    // theirs stored at once.
    if (IsAutoSlot(*slot)) {
        KeepAutoSaveAsGlobalData(point, *slot);
        slots.DeleteSnapshot(*slot);
        // The leading :: picks the global SaveSnapshot; plain lookup would stop at this
        // namespace's function of the same name. During a replay nothing is queued here.
        if (!SceneState.replaying)
            ::SaveSnapshot().pendingSlots.push_back(*slot);
    } else {
        StoreSnapshotForSlot(*slot);
    }
    // The record is built from memory rather than read back, and set only after the write
    // succeeded, so it matches the file just written.
    slot_record_t record;
    record.header = point.header;
    record.time = slots.storage().SystemTime();
    record.exists = true;
    slots.SetRecord(*slot, record);
    return save_ok;
}

bool CheckSiblingSlot(int slot)
{
    if (slot < 0 || slot >= slot_count)
        return false;
    // Reading and checking can log failures, so the flag is switched off for the trial and its
    // former value put back on success and failure alike.
    const std::int32_t logging = debugLogEnabled.exchange(0);
    checked_save_t save;
    const bool loads = ReadSaveFile(CreateSaveFileName(2, Slots().save_number_base + slot), platform::GetThreadCodePage(),
                                    save.point) &&
                       CheckData(save);
    debugLogEnabled = logging;
    return loads && !(save.document && DocumentHoldsBattle(*save.document));
}

bool LoadSiblingSave(std::int32_t slot)
{
    // Slot 5 becomes 40205. Command 0 is not in the load map, so a slot out of range comes back as
    // save_invalid_slot and is logged as "no such slot".
    const int command = slot >= 0 && slot < slot_count ? load_command_first + slot : 0;
    const int result = LoadGameData(true, command, true);
    if (result == save_ok)
        return true;
    const char* reason = result == save_unreadable     ? "the file does not read"
                         : result == save_data_invalid ? "its data are damaged"
                                                       : "no such slot";
    DebugPrintf("%s:%s: error. the sibling save of slot %d is refused: %s", "saveload", "ApplyImportData", slot, reason);
    return false;
}

int LoadGameData(bool import, int command, bool keep_scene)
{
    const auto slot = SlotOf(LoadCommandSlots(), command);
    if (!slot)
        return save_invalid_slot;
    slot_directory_t& slots = Slots();
    const std::u16string path =
        import ? CreateSaveFileName(2, slots.save_number_base + *slot) : slots.SlotFileName(*slot);
    checked_save_t save;
    if (!ReadSaveFile(path, platform::GetThreadCodePage(), save.point))
        return save_unreadable;
    if (!CheckData(save))
        return save_data_invalid;
    if (import) {
        set_save_caption(save.point.header, u"\u5f15\u304d\u7d99\u304e\u30c7\u30fc\u30bf");
        set_save_text(save.point.header.script, "start");
        set_save_text(save.point.header.label, "imported");
    }
    const char16_t* top = GetStackScriptName(0);
    // Read before the reset below, while the stack still names the running script; ResumeScene
    // turns to it if the save's own script gives no path.
    const std::u16string fallback = top != nullptr ? ScriptFilePath(top) : std::u16string();
    if (!keep_scene) {
        CopySavePoint(*slot == interrupt_slot ? InterruptSavePoint() : RegularSavePoint(), save.point);
        ResetScene();
    } else {
        _InitVar(true, true);
    }
    if (!save.point.data.empty()) {
        ScriptVariables = std::move(save.variables);
        if (!keep_scene)
            app::CallIf(app::ShellServices().devices.play_sound_once, "se001");
        ApplySystemFlagsAfterLoad();
        // Dereferencing is allowed here because CheckData passes non-empty data only with a
        // document.
        ApplyGameDataSections(*save.document);
    }
    // Comes after the variable map was replaced as a whole, which would otherwise discard what is
    // loaded here; it runs for a save without data too.
    LoadMemoryVariables();
    if (keep_scene)
        return save_ok;
    ResumeScene(save.point, fallback, import);
    // The interrupt file is moved aside only after the scene was resumed from the copy in memory,
    // when the load no longer needs it.
    if (*slot == interrupt_slot)
        ParkInterruptSave();
    slots.NoteLoaded(*slot);
    return save_ok;
}

int SaveSnapshot(int slot, D3DTexture* texture, std::u16string_view caption, std::uint32_t flags)
{
    slot_directory_t& slots = Slots();
    IDirect3DTexture9* texture2d = texture != nullptr ? texture->Texture2D() : nullptr;
    IDirect3DSurface9* surface = nullptr;
    ID3DXBuffer* buffer = nullptr;
    // The chain stops at the first failure, so each call gets a valid object from the one before.
    // Surface and buffer start as null, which lets the releases below cover a stop at any point.
    const bool saved = texture2d != nullptr && SUCCEEDED(texture2d->GetSurfaceLevel(0, &surface)) &&
                       SUCCEEDED(D3DXSaveSurfaceToFileInMemory(&buffer, D3DXIFF_BMP, surface, nullptr, nullptr));
    std::vector<std::uint8_t> bitmap;
    if (saved) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer->GetBufferPointer());
        // The bytes are copied out because the buffer is released before the snapshot is written.
        bitmap.assign(bytes, bytes + buffer->GetBufferSize());
    }
    if (buffer != nullptr)
        buffer->Release();
    if (surface != nullptr)
        surface->Release();
    if (!saved) {
        slots.DeleteSnapshot(slot);
        return save_write_failed;
    }
    return slots.WriteSnapshot(slot, bitmap, caption, flags) ? save_ok : save_write_failed;
}

}  // namespace rothmel::saves
