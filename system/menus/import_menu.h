// The import screen: the saves of a sibling title on the save screen's pages (normal and auto
// slots), each that can be taken over selectable; the chosen slot, or -1 when the player backs
// out, goes to the script variable "Result" when the menus close.
#pragma once
#include <memory>

#include "system/menus/save_load_menu.h"

namespace rothmel::sysmenu {

class direct_import_menu_t : public save_load_menu_t {
public:
    direct_import_menu_t(int languageCode, int initialPage, int lastNormalPage);
    void build() override;
    void choose_slot(int slot) override;
    std::u16string caption_text() const override;
    bool get_slot_record(int slot, saves::slot_record_t& record) const override;
    std::u16string slot_picture_name(int slot) const override;
    bool is_slot_enabled(int slot, const saves::slot_record_t& record) const override;

private:
    std::shared_ptr<variable_writer_t> result_;
};

// False, opening nothing, while a save, load or import screen of a script is open.
bool OpenImportMenu(int languageCode);

}  // namespace rothmel::sysmenu
