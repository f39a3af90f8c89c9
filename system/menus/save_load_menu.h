// The save and load screens: pages of ten slot panels (two columns of five), a bar with the save,
// load and back tabs and the copy, move and delete commands, and a status line. Choosing a slot
// saves or loads it; the commands and dragging a panel copy, move or delete slots, asking before
// anything is overwritten or deleted.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "system/menus/slot_panel.h"
#include "system/menus/toplevel_menu.h"

namespace rothmel::sysmenu {

enum save_load_mode_t : int { kLoadMode = 0, kSaveMode = 1, kImportMode = 2 };

// Operation states.
enum save_load_state_t : int {
    kIdle = 0,
    kChooseCopySource = 1,
    kChooseMoveSource = 2,
    kChooseDeletion = 3,
    kChooseCopyDestination = 4,
    kChooseMoveDestination = 5,
};

// Ids of the bar's items.
enum bar_id_t : int { kLoadTab = 0, kSaveTab = 1, kBackTab = 5, kCopyCommand = 11, kMoveCommand = 12, kDeleteCommand = 13 };

inline constexpr int kSlotsPerPage = 10;
inline constexpr int kPageColumns = 2;
inline constexpr int kPageRows = 5;
// The pages of the automatic saves and of the interrupt save.
inline constexpr int kAutoPage = 10;
inline constexpr int kInterruptPage = 11;

// The code page of the slot readers.
int CurrentLanguageCode();

class save_load_menu_t : public toplevel_menu_ex {
public:
    save_load_menu_t(bool switchAllowed, int languageCode, bool keep, int mode, bool option, int initialPage,
                     int lastNormalPage);
    ~save_load_menu_t() override;

    virtual void build();
    virtual void choose_slot(int slot) = 0;
    virtual std::u16string caption_text() const { return {}; }
    virtual bool get_slot_record(int slot, saves::slot_record_t& record) const;
    // The slot's picture in the folder of the saves the menu shows.
    virtual std::u16string slot_picture_name(int slot) const;
    virtual bool is_slot_enabled(int slot, const saves::slot_record_t& record) const = 0;

    void on_menu_action(menu2::CMenu2& root, bool decided, const menu2::GridT* cell, bool flag) override;
    bool on_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    bool select_page(int page);
    bool set_state(int state, bool reload, int slot);
    int find_newest_slots();
    void pick_slot(int slot, int returnState);
    void on_cancel();
    void on_bar(int id);
    void switch_tab(int id);
    // Drag and drop, by slots: the drag of a panel, dropped on another, the bin or elsewhere.
    bool begin_drag(int slot);
    enum drop_target_t { kDropOnSlot, kDropOnBin, kDropElsewhere };
    void end_drag(drop_target_t target, int slot);

    int mode() const { return mode_; }
    int state() const { return state_; }
    int current_page() const { return current_page_; }
    int page_count() const { return page_count_; }
    bool dragging() const { return drag_slot_ >= 0; }
    int source_slot() const { return source_slot_; }
    const std::u16string& status_text() const { return status_; }
    const slot_panel_t* panel(int slot);
    // The label "Page", then one tab per page.
    menu2::CMenu2* page_bar() { return page_bar_.get(); }

protected:
    bool switch_flag_ = false;
    int language_code_;
    bool keep_;
    int last_normal_page_;
    int save_slot_ = -1;
    int load_slot_ = -1;

private:
    void BuildBar();
    void PutCursorOnNewestSlot();
    void BuildPageBar();
    void LayOutPageBar(float left, float top, float width);
    void LightPageTab();
    // The page of the tab under the pointer.
    std::optional<int> PageTabAt(POINT at);
    void FillPage();
    void LayOutScreen();
    void DrawExtras();
    void ProcessKeys();
    void SelectPageKeepingCursor(int page);
    void AskDeletion(int slot, int returnState);
    void CopyOrMove(int destination, int returnState);
    void Finish(int state, int returnState, bool reload, int slot);
    std::int16_t KindOf(int slot) const;
    // The newest existing slot in [first, end) and its time; the lower one on equal times.
    std::pair<int, std::uint64_t> NewestOf(int first, int end) const;
    // The pointer's drag and drop, once a frame.
    void ProcessPointer();
    void StartPointerDrag(POINT at);
    void DropAt(POINT at);
    void DrawDraggedPanel();
    D3DRECTF BinArea() const;
    void SetBinHover(bool hover);

    int mode_;
    bool writing_;
    bool port_;
    int page_count_;
    int initial_page_;
    int current_page_ = -1;
    int newest_slot_ = -1;
    int newest_auto_slot_ = -1;
    int state_ = kIdle;
    std::u16string status_;
    int source_slot_ = -1;
    int pending_slot_ = -1;
    int drag_slot_ = -1;
    int drag_return_ = 0;
    std::array<bool, 12> keys_{};
    bool press_held_ = false;
    POINT press_point_{};
    menu2::GridT pressed_cell_{-1, -1};
    POINT drag_point_{};
    POINT grab_offset_{};
    bool bin_hover_ = false;
    std::map<int, slot_panel_t> panels_;
    std::shared_ptr<menu2::CMenu2> bar_;
    std::shared_ptr<menu2::CMenu2> page_bar_;
    panel_pictures_t pictures_;
    std::shared_ptr<D3DTexture> mode_picture_;
    std::shared_ptr<D3DTexture> bin_;
};

class save_menu_t : public save_load_menu_t {
public:
    using save_load_menu_t::save_load_menu_t;
    void choose_slot(int slot) override;
    bool is_slot_enabled(int slot, const saves::slot_record_t& record) const override;
};

class load_menu_t : public save_load_menu_t {
public:
    using save_load_menu_t::save_load_menu_t;
    void choose_slot(int slot) override;
    bool is_slot_enabled(int slot, const saves::slot_record_t& record) const override;
};

// A built save (mode 1) or load (mode 0) menu.
std::shared_ptr<save_load_menu_t> MakeSaveLoadMenu(bool switchAllowed, int languageCode, bool keep, int mode, bool option,
                                                   int initialPage, int lastNormalPage);
// The number of save and load menus alive.
int OpenSaveLoadMenuCount();

}  // namespace rothmel::sysmenu
