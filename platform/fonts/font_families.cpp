/*
 * Answers whether a font family is installed by listing the fonts that match a pattern holding
 * just its name, so fontconfig's substitution takes no part. The configuration is loaded once, on
 * first use, and shared with callers through the detail functions. family_installed takes the lock
 * before it asks for the configuration and holds it until its fontconfig objects are released.
 */
#include "platform/fonts/font_families.h"

#include <memory>
#include <string>

#include "platform/fonts/fontconfig_access.h"

namespace rothmel::fonts {

namespace detail {

FcConfig* FontConfig()
{
    // A configuration of our own, released at exit, rather than the library's global one.
    static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                               &FcConfigDestroy);
    return config.get();
}

std::mutex& FontConfigLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace detail

bool family_installed(std::string_view utf8Family)
{
    if (utf8Family.empty())
        return false;
    std::lock_guard guard(detail::FontConfigLock());
    FcConfig* config = detail::FontConfig();
    if (!config)
        return false;
    // A string_view need not end in a terminator, and fontconfig reads a C string, hence the copy.
    std::string family(utf8Family);
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool found = false;
    if (pattern && objects && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
        FcFontSet* fonts = FcFontList(config, pattern, objects);
        found = fonts && fonts->nfont > 0;
        if (fonts)
            FcFontSetDestroy(fonts);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return found;
}

}  // namespace rothmel::fonts
