#include "platform/fonts/font_families.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>
#include <string>

namespace rothmel::fonts {

bool family_installed(std::string_view utf8Family)
{
    if (utf8Family.empty())
        return false;
    static std::mutex lock;
    std::lock_guard guard(lock);
    // A configuration of our own, released at exit, rather than the library's global one.
    static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(FcInitLoadConfigAndFonts(),
                                                                               &FcConfigDestroy);
    if (!config)
        return false;
    std::string family(utf8Family);
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    bool found = false;
    if (pattern && objects && FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
        FcFontSet* fonts = FcFontList(config.get(), pattern, objects);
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
