// Writer of the tagged binary value format: every value takes its smallest encoding, closes
// merge into the next tag, and strings may be interned into a table at the document's start.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rothmel {

class tagged_writer_t {
public:
    // How strings are written: inline, or as references into the document's string table.
    enum class strings_t { inline_text, interned };

    static tagged_writer_t begin_root_array(strings_t strings = strings_t::inline_text);
    static tagged_writer_t begin_root_object(strings_t strings = strings_t::inline_text);

    tagged_writer_t(tagged_writer_t&& other) noexcept;
    tagged_writer_t& operator=(tagged_writer_t&&) = delete;
    tagged_writer_t(const tagged_writer_t&) = delete;
    tagged_writer_t& operator=(const tagged_writer_t&) = delete;
    // Closes the handle's container; a root dropped unfinished takes its output with it.
    ~tagged_writer_t();

    // A nested array sharing this handle's output; it closes when it goes out of scope.
    tagged_writer_t begin_array();
    // A nested object. The game writes objects only as roots; data tools build documents
    // whose objects hold objects.
    tagged_writer_t begin_object();
    void close();

    void put_tag(unsigned type, unsigned width_class);
    void put_null();
    void put_bool(bool value);
    void put_int(std::int32_t value);
    void put_uint(std::uint32_t value);
    void put_int64(std::int64_t value);
    void put_uint64(std::uint64_t value);
    void put_float(float value);
    void put_double(double value);
    // A real in its most compact exact form: an integral value as an integer, else 4 or 8 bytes.
    void put_real(double value) { put_double(value); }
    // length -1: up to the NUL; a null text is the empty string.
    void put_string(const char* text, std::ptrdiff_t length = -1);
    void put_string(std::string_view text);
    void put_binary(const std::uint8_t* begin, const std::uint8_t* end);

    // Closes the root and moves the document into out (replacing / appending).
    void finish(std::vector<std::uint8_t>& out);
    void finish_append(std::vector<std::uint8_t>& out);

private:
    struct intern_table_t {
        std::unordered_map<std::string, std::uint32_t> index;
        std::vector<std::uint8_t> bytes;  // marker 0x00, then length-prefixed entries
    };
    struct shared_state_t {
        std::unique_ptr<intern_table_t> interning;
        std::vector<std::uint8_t> out;
        bool pending_close = false;
    };

    tagged_writer_t(std::shared_ptr<shared_state_t> state) : state_(std::move(state)), open_(true) {}
    static tagged_writer_t begin_root(unsigned type, strings_t strings);
    void put_sized(unsigned type, unsigned width_class, std::uint64_t payload);
    void put_unsigned32(unsigned type, std::uint32_t value);
    void put_signed32(std::int32_t value);
    void put_bytes(unsigned type, const std::uint8_t* data, std::size_t size);
    void put_interned(std::string_view text);
    std::vector<std::uint8_t> take_document();

    std::shared_ptr<shared_state_t> state_;
    bool open_ = false;
};

}  // namespace rothmel
