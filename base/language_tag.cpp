/*
 * Gives the current language's tag from a replaceable function or, when none is set, from the
 * language record.
 */
#include "base/language_tag.h"

#include <mutex>
#include <utility>

#include "base/language_record.h"

namespace {

struct tag_source_t {
    std::mutex mutex;
    LanguageTagSource source;
};

tag_source_t& TagSource()
{
    static tag_source_t state;
    return state;
}

}  // namespace

void SetLanguageTagSource(LanguageTagSource source)
{
    tag_source_t& state = TagSource();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
}

std::u16string CurrentLanguageTag()
{
    // The source is copied under the lock and called after it is released, so a source may itself
    // call SetLanguageTagSource without deadlock.
    LanguageTagSource source;
    {
        tag_source_t& state = TagSource();
        std::lock_guard lock(state.mutex);
        source = state.source;
    }
    return source ? source() : GetLocalizeInfo().tag;
}
