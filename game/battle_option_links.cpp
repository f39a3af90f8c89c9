/*
 * Ties four check boxes and a combo box on a settings page to battle options looked up by name.
 * Each name resolves to an option whose value is a member pointer into mainSettings, so showing
 * reads the settings directly while storing goes through StoreBattleOption. The launcher reaches
 * the functions through three hooks, each given the page's window handle.
 */
#include "game/battle_option_links.h"

#include "app/battle_options.h"
#include "base/message_table.h"
#include "launcher/other_page.h"
#include "platform/win/dialog/dialog.h"

namespace {

namespace win = rothmel::win;

struct option_control_t {
    int control;
    const char16_t* name;
};
constexpr option_control_t kChecks[] = {
    {1336, u"BtlSkipEnable"},
    {1337, u"BtlTextVisible"},
    {1338, u"BtlReopen"},
    {1358, u"BtlExclamation"},
};
constexpr int kSortMode = 1359;
constexpr const char16_t* kSortModeName = u"BtlSortMode";
// The organise modes' names are texts 17 to 20 of the message list "app".
constexpr std::uint32_t kFirstModeText = 17;
constexpr int kModes = 4;

const BattleOption& option(const char16_t* name)
{
    // The lookup's result is dereferenced at once, so every name used here must be one the option
    // table knows.
    return *FindBattleOption(name);
}

std::int32_t value_of(const char16_t* name)
{
    return mainSettings.*option(name).value;
}

void show_values(HWND page)
{
    for (const option_control_t& check : kChecks)
        win::CheckDlgButton(page, check.control, value_of(check.name) != 0);
    win::SetComboSelection(page, kSortMode, value_of(kSortModeName));
}

void set_up(HWND page)
{
    for (const option_control_t& check : kChecks)
        win::ShowDlgItem(page, check.control, true);
    win::ShowDlgItem(page, kSortMode, true);
    win::ResetCombo(page, kSortMode);
    // Each entry is added with its mode number beside its text: mode 2 shows text 17 + 2 = 19.
    for (int mode = 0; mode < kModes; ++mode)
        win::AddComboItem(page, kSortMode,
                          GetLocalTextOrEmpty(AppMessages(), kFirstModeText + static_cast<std::uint32_t>(mode)), mode);
    show_values(page);
}

void store(HWND page)
{
    for (const option_control_t& check : kChecks)
        StoreBattleOption(option(check.name), win::IsDlgButtonChecked(page, check.control) ? 1 : 0);
    const int mode = win::GetComboSelection(page, kSortMode);
    // A negative selection means that nothing is chosen; the present value is then stored again,
    // so the mode stays as it was.
    StoreBattleOption(option(kSortModeName), mode >= 0 ? mode : value_of(kSortModeName));
}

void restore_defaults(HWND page)
{
    RestoreBattleOptionDefaults();
    // The controls are filled from mainSettings, so the defaults must be in place first.
    show_values(page);
}

}  // namespace

void InstallBattleOptionLinks()
{
    auto& hooks = rothmel::launcher::BattleOptionHooks();
    hooks.set_up = set_up;
    hooks.store = store;
    hooks.restore_defaults = restore_defaults;
}
