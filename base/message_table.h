// Texts shown by number: each of the five numbered lists takes its texts from the list of the
// same name in the current language's "local.json" when that file has it, else from the
// program's built-in texts. A table loads on first use (once the archives are indexed) and
// decodes each text on its first use; returned texts stay valid for the rest of the run.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/json.h"
#include "platform/hresult.h"

// The built-in texts of a list; a null entry means the number has no built-in text.
struct BuiltinMessages {
    const char16_t* const* texts = nullptr;
    std::uint32_t count = 0;
};

class LocalMessageTable {
public:
    explicit LocalMessageTable(const char* name) : name_(name) {}
    LocalMessageTable(const LocalMessageTable&) = delete;
    LocalMessageTable& operator=(const LocalMessageTable&) = delete;

    // Loads from local.json once the archives are ready; until then the state stays 0.
    void Load();
    // The same with the readiness and the root given (null: local.json could not be used).
    void Load(bool archivesReady, const picojson::object* root);

    // Text n of a loaded table: null when n is beyond the list or the element is null;
    // missing is set when n is beyond the list or the element could not be decoded.
    const std::u16string* GetText(std::uint32_t n, bool& missing);

    // 0 not loaded, 1 loaded, -1 loading failed (for the rest of the run).
    std::int32_t State() const { return state_.load(std::memory_order_acquire); }
    const char* Name() const { return name_; }

private:
    struct Entry {
        std::u16string text;
        std::atomic<std::int8_t> state{0};  // 0 not decoded, 1 text, 2 null element, -1 failed
    };

    void Fail();

    std::mutex lock_;
    std::unique_ptr<Entry[]> entries_;
    std::size_t count_ = 0;
    std::atomic<std::int32_t> state_{0};
    const picojson::array* array_ = nullptr;
    const char* name_;
};

struct LocalMessageSource {
    LocalMessageTable table;
    BuiltinMessages builtin;
};

// The five lists: "app", "system", "saveload", "pad_dinput" and "pad_xinput".
LocalMessageSource& AppMessages();
LocalMessageSource& SystemMessages();
LocalMessageSource& SaveLoadMessages();
LocalMessageSource& PadDInputMessages();
LocalMessageSource& PadXInputMessages();

// The root object of local.json (data file kind 4), read on the first call and kept for the
// run; null when the file cannot be read or parsed or its root is not an object (logged once).
const picojson::object* GetLocalJsonRoot();

// Text n of a list: the table's text when there is one, else the built-in text; null when
// neither exists.
const char16_t* GetLocalText(LocalMessageSource& source, std::uint32_t n);
// The same with an empty text in place of null.
const char16_t* GetLocalTextOrEmpty(LocalMessageSource& source, std::uint32_t n);

// A JSON value as message text: strings converted from UTF-8, integers in decimal, other
// numbers as a stream writes them, true/false, arrays and objects as compact JSON. null gives
// S_FALSE and no text. A failure leaves the text empty.
HRESULT ValueToText(const picojson::value& value, std::u16string& text);
// An array stands for its first element (an empty array is E_BOUNDS); others for themselves.
HRESULT DecodeMessageEntry(const picojson::value& value, std::u16string& text);
