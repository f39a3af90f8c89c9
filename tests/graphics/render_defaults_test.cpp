// Shared render records and the process locale.
#include <gtest/gtest.h>

#include <clocale>

#include "graphics/device/path_key.h"
#include "graphics/device/process_locale.h"
#include "graphics/device/render_defaults.h"
#include "graphics_test_support.h"

namespace rothmel::test {
namespace {

// These tests read the shared default light and material, and check how locale names are mapped
// and applied and how texture keys are folded. The locale is state of the whole process, so the
// test that changes it sets it back at its end.
TEST(render_defaults, LightAndMaterial)
{
    const D3DLIGHT9& light = *GetDefaultLight();
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_EQ(light.Direction.y, 1.0f);
    EXPECT_EQ(light.Diffuse.r, 0.0f);
    EXPECT_EQ(light.Range, 0.0f);
    const D3DMATERIAL9& material = *GetDefaultMaterial();
    EXPECT_EQ(material.Diffuse.a, 1.0f);
    EXPECT_EQ(material.Ambient.g, 1.0f);
    EXPECT_EQ(material.Specular.r, 0.0f);
    EXPECT_EQ(material.Power, 0.0f);
    EXPECT_EQ(GetDefaultLight().get(), GetDefaultLight().get()) << "one shared record";
}

TEST(process_locale, RuntimeNamesMapToHostNames)
{
    struct case_t {
        const char* runtime;
        const char* host;
    };
    const case_t cases[] = {
        {"ENU_USA.UTF8", "en_US.UTF-8"}, {"JPN_JPN.932", "ja_JP.UTF-8"}, {"jpn_jpn", "ja_JP.UTF-8"},
        {"Japanese_Japan.932", "ja_JP.UTF-8"}, {"de_DE.UTF-8", "de_DE.UTF-8"}, {"XYZ_ABC.1252", ""},
        {"", ""},
    };
    // An empty host name is the answer for a name that cannot be mapped, such as XYZ_ABC.1252.
    for (const case_t& c : cases) {
        EXPECT_EQ(HostLocaleName(c.runtime), c.host) << c.runtime;
    }
}

TEST(process_locale, UnknownNamesFallBackAndKeysLowerCaseBeyondAscii)
{
    ResetDebugLog();
    const std::string used = ApplyProcessLocale("", "");
    EXPECT_TRUE(used == "C.UTF-8" || used == "C") << used;
    EXPECT_NE(DebugLogText().find("is not available here"), std::string::npos);
    // Lower-casing the umlaut needs the UTF-8 locale, so this check is skipped when only plain C
    // was available.
    if (used == "C.UTF-8") {
        EXPECT_EQ(MakeTextureKey(u"Bmp\\\u00C4PFEL.PNG"), u"bmp\\\u00E4pfel.png");
    }
    // The length of 5 carries the embedded null into the view; the key still ends there, giving
    // "ab".
    EXPECT_EQ(MakeTextureKey(std::u16string_view(u"AB\0CD", 5)), u"ab");
    EXPECT_EQ(MakeTextureKey(static_cast<const char16_t*>(nullptr)), u"");
    // Both the C and the C++ locale go back to classic, or later tests in this process would run
    // under the one applied here.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
}

} // namespace
} // namespace rothmel::test
