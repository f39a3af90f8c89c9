// The parser: lenient where the framework's files rely on it (skipped bytes, trailing commas),
// strict on escapes, bounded in nesting.
#include <charconv>
#include <cstdio>
#include <limits>
#include <string>

#include "rig2d/framework/facet_json.h"

namespace Rig2D::Facet::Framework::Utils {

// Recursive descent over the text by index. Each Read method starts at start and stores in end
// where its caller resumes. Errors go into the document's error_, and callers test Failed() after
// a nested read, because a null value alone can also mean that a closing bracket was met.
class JsonParser {
public:
    JsonParser(FacetJson& document, const char* text, std::int32_t length)
        : document_(document), text_(text), length_(length)
    {
    }

    Value* ReadValue(std::int32_t start, std::int32_t& end);

private:
    bool Failed() const { return document_.error_ != nullptr; }
    // The first error wins, so a follow-up failure does not hide the cause.
    void Fail(const char* error)
    {
        if (!document_.error_)
            document_.error_ = error;
    }
    // The end-of-buffer errors of an object replace a misplaced closing brace.
    void FailAtEnd(const char* error)
    {
        // Compares pointers, not text, which works because the brace error is raised with this
        // same constant.
        if (!document_.error_ || document_.error_ == kMisplacedBrace)
            document_.error_ = error;
    }
    static constexpr const char* kMisplacedBrace = "illegal '}' position";
    void CountLine() { ++document_.line_; }

    Value* ReadNumber(std::int32_t start, std::int32_t& end);
    fctString ReadQuoted(std::int32_t start, std::int32_t& end);
    Value* ReadArray(std::int32_t start, std::int32_t& end);
    Value* ReadObject(std::int32_t start, std::int32_t& end);
    // Bounds the recursion: 256 open containers pass and the 257th fails. The depth is raised even
    // on failure, so each Enter, failed or not, must be paired with a Leave.
    bool Enter()
    {
        if (++depth_ <= kJsonNestingLimit)
            return true;
        Fail("nesting too deep");
        return false;
    }
    // On failure this frees the half-built container together with the children it already owns,
    // so callers hand their container over and return the result.
    Value* Leave(Value* value)
    {
        --depth_;
        if (Failed()) {
            ReleaseValue(value);
            return nullptr;
        }
        return value;
    }

    friend class FacetJson;
    FacetJson& document_;
    const char* text_;
    std::int32_t length_;
    std::int32_t depth_ = 0;
};

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

// Characters that cannot start a value are skipped, so "@ 12" reads as 12.
Value* JsonParser::ReadValue(std::int32_t start, std::int32_t& end)
{
    if (Failed())
        return nullptr;
    for (std::int32_t i = start; i < length_; ++i) {
        const char c = text_[i];
        if (c == '\n') {
            CountLine();
        } else if (c == '"') {
            fctString text = ReadQuoted(i + 1, end);
            return Failed() ? nullptr : FrameworkNew<String>(text);
        } else if (c == ',') {
            Fail("illegal ',' position");
            return nullptr;
        } else if (c == '-' || c == '.' || IsDigit(c)) {
            return ReadNumber(i, end);
        } else if (c == '[') {
            return ReadArray(i + 1, end);
        } else if (c == ']') {
            // Not an error: end stays on the bracket so that ReadArray sees it and closes. This is
            // how "[]" and "[1,]" end.
            end = i;
            return nullptr;
        } else if (c == '{') {
            return ReadObject(i + 1, end);
        } else if (c == 't' || c == 'n') {
            // The literal is chosen by its first letter; the check only ensures that four
            // characters remain. At i = 0 a length of 4 passes and 3 fails.
            if (i + 3 >= length_) {
                Fail(c == 't' ? "parse true" : "parse null");
                return nullptr;
            }
            end = i + 4;
            // Shared constants are not owned by the tree that holds them; ReleaseValue leaves them
            // alone.
            return c == 't' ? Value::SharedTrue() : Value::SharedNull();
        } else if (c == 'f') {
            if (i + 4 >= length_) {
                Fail("parse false");
                return nullptr;
            }
            end = i + 5;
            return Value::SharedFalse();
        }
    }
    Fail("illegal end of value");
    return nullptr;
}

// The longest decimal number from here, read in double precision and kept in single.
Value* JsonParser::ReadNumber(std::int32_t start, std::int32_t& end)
{
    std::int32_t i = start;
    const bool negative = text_[i] == '-';
    if (negative)
        ++i;
    const std::int32_t digitsStart = i;
    std::int32_t digits = 0;
    for (; i < length_ && IsDigit(text_[i]); ++i)
        ++digits;
    if (i < length_ && text_[i] == '.') {
        ++i;
        for (; i < length_ && IsDigit(text_[i]); ++i)
            ++digits;
    }
    // A lone "-" or "." counts as 0. Leaving end at start is harmless to progress, because the
    // containers skip ahead to the next separator themselves.
    if (digits == 0) {
        end = start;
        return FrameworkNew<Float>(0.0f);
    }
    if (i < length_ && (text_[i] == 'e' || text_[i] == 'E')) {
        // The exponent is taken only if a digit follows. For "2e+" i stays on the 'e' and the
        // value is 2.
        std::int32_t j = i + 1;
        if (j < length_ && (text_[j] == '+' || text_[j] == '-'))
            ++j;
        if (j < length_ && IsDigit(text_[j])) {
            while (j < length_ && IsDigit(text_[j]))
                ++j;
            i = j;
        }
    }
    // from_chars wants a leading digit; the text may start with the fraction's point.
    std::string number = text_[digitsStart] == '.' ? "0" : "";
    number.append(text_ + digitsStart, static_cast<std::size_t>(i - digitsStart));
    double value = 0.0;
    // from_chars ignores the locale, so the point is always the decimal separator. A number out of
    // double's range, such as 1e999, leaves value at 0.0. The sign was stripped earlier and is
    // applied below.
    std::from_chars(number.data(), number.data() + number.size(), value);
    end = i;
    return FrameworkNew<Float>(static_cast<float>(negative ? -value : value));
}

fctString JsonParser::ReadQuoted(std::int32_t start, std::int32_t& end)
{
    if (Failed())
        return fctString();
    std::string result;
    // run marks the first character not yet copied, so plain text is appended in blocks. For a\nb
    // followed by the quote, "a" is copied at the backslash, the newline is added, run moves to 3,
    // and "b" is copied at the quote.
    std::int32_t run = start;
    std::int32_t i = start;
    while (i < length_) {
        const char c = text_[i];
        if (c == '"') {
            result.append(text_ + run, static_cast<std::size_t>(i - run));
            end = i + 1;
            return fctString(result.data(), static_cast<std::int32_t>(result.size()));
        }
        if (c != '\\') {
            ++i;
            continue;
        }
        result.append(text_ + run, static_cast<std::size_t>(i - run));
        if (i + 1 >= length_) {
            Fail("parse string/escape error");
            // Moves to the end of the text, so the loop stops and the unterminated-string error
            // below replaces this one.
            run = i = i + 1;
            continue;
        }
        switch (text_[i + 1]) {
        case '"': result += '"'; break;
        case '/': result += '/'; break;
        case '\\': result += '\\'; break;
        case 'b': result += '\b'; break;
        case 'f': result += '\f'; break;
        case 'n': result += '\n'; break;
        case 'r': result += '\r'; break;
        case 't': result += '\t'; break;
        // Scanning goes on to the closing quote; the callers discard the text once they see
        // Failed().
        case 'u': Fail("parse string/unicode escape not supported"); break;
        default: break;
        }
        run = i = i + 2;
    }
    // Assigned directly, not through Fail, so it overrides an error recorded earlier in the
    // string.
    document_.error_ = "parse string/illegal end";
    end = length_;
    return fctString();
}

Value* JsonParser::ReadArray(std::int32_t start, std::int32_t& end)
{
    if (!Enter())
        return Leave(nullptr);
    auto* array = FrameworkNew<Array>();
    std::int32_t i = start;
    while (i < length_) {
        std::int32_t valueEnd = i;
        Value* value = ReadValue(i, valueEnd);
        if (Failed())
            return Leave(array);
        // Null without an error means that ']' came before any value. Once added, the value
        // belongs to the array.
        if (value)
            array->Add(value);
        std::int32_t k = valueEnd;
        // Whatever stands between a value and its separator is skipped, so "[1 x, 2]" holds 1 and
        // 2. Newlines are still counted for the error message.
        for (; k < length_ && text_[k] != ',' && text_[k] != ']'; ++k) {
            if (text_[k] == '\n')
                CountLine();
        }
        if (k < length_ && text_[k] == ']') {
            end = k + 1;
            return Leave(array);
        }
        // If no separator was found, k equals length_, the loop ends and the array counts as
        // unterminated.
        i = k + 1;
    }
    Fail("illegal end of parseObject");
    return Leave(array);
}

Value* JsonParser::ReadObject(std::int32_t start, std::int32_t& end)
{
    if (!Enter())
        return Leave(nullptr);
    auto* map = FrameworkNew<Map>();
    if (start >= length_) {
        Fail("illegal end of parseObject");
        return Leave(map);
    }
    std::int32_t pairs = 0;
    std::int32_t i = start;
    while (i < length_) {
        const char c = text_[i];
        if (c == '\n') {
            CountLine();
        } else if (c == '}') {
            end = i + 1;
            return Leave(map);
        } else if (c == ':') {
            Fail("illegal ':' position");
        } else if (c == '"') {
            std::int32_t keyEnd = i + 1;
            const fctString key = ReadQuoted(i + 1, keyEnd);
            if (Failed())
                return Leave(map);
            std::int32_t k = keyEnd;
            // A '}' before the colon records an error but the search goes on: without a colon the
            // error is replaced below, and with one ReadValue returns null at once because the
            // parse has failed.
            for (; k < length_ && text_[k] != ':'; ++k) {
                if (text_[k] == '\n')
                    CountLine();
                else if (text_[k] == '}')
                    Fail(kMisplacedBrace);
            }
            if (k >= length_) {
                FailAtEnd("':' not found");
                return Leave(map);
            }
            std::int32_t valueEnd = k + 1;
            Value* value = ReadValue(k + 1, valueEnd);
            if (Failed()) {
                ReleaseValue(value);
                return Leave(map);
            }
            // The map owns the value from here on and frees it if a later pair fails.
            map->Put(key, value);
            ++pairs;
            std::int32_t m = valueEnd;
            for (; m < length_ && text_[m] != ',' && text_[m] != '}'; ++m) {
                if (text_[m] == '\n')
                    CountLine();
            }
            // A comma as the very last character counts as unterminated, like a missing brace.
            if (m >= length_ || (text_[m] == ',' && m + 1 >= length_)) {
                FailAtEnd("illegal end of parseObject");
                return Leave(map);
            }
            if (text_[m] == '}') {
                end = m + 1;
                return Leave(map);
            }
            // A '}' found after the comma closes the object at the top of the loop, which is what
            // allows trailing commas.
            i = m + 1;
            continue;
        }
        ++i;
    }
    // Reached when the text ends while looking for a key: after "{" and a space there were no
    // pairs, after "{"a":1, " there was one.
    FailAtEnd(pairs > 0 ? "':' not found" : "key not found");
    return Leave(map);
}

bool FacetJson::Parse(const char* text, std::int32_t length)
{
    JsonParser parser(*this, text, length);
    std::int32_t end = 0;
    // Only the first value is read; text after it is not examined.
    root_ = parser.ReadValue(0, end);
    if (error_) {
        char message[256];
        std::snprintf(message, sizeof message, "Json parse error : @line %d\n", line_ + 1);
        ReleaseValue(root_);
        // The message becomes the root so that TopValue has something to dereference after a
        // failure. line_ counts from zero, hence the + 1.
        root_ = FrameworkNew<String>(fctString(message));
        FrameworkLog(kLogInfo, "[FCT][I]%s\n", root_->CharData());
        return false;
    }
    // No value and no error: the text reached ']' before any value. This Error is not shared, so
    // the document frees it.
    if (!root_) {
        root_ = FrameworkNew<Error>(fctString(), false);
        return false;
    }
    return true;
}

FacetJson* FacetJson::FromBytes(const std::uint8_t* bytes, std::size_t size)
{
    // The parser indexes with 32-bit signed integers, so larger inputs are refused before the
    // cast.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return nullptr;
    auto* document = FrameworkNew<FacetJson>();
    if (!document->Parse(reinterpret_cast<const char*>(bytes), static_cast<std::int32_t>(size))) {
        Destroy(document);
        return nullptr;
    }
    return document;
}

void FacetJson::Destroy(FacetJson* document)
{
    FrameworkDelete(document);
}

FacetJson::~FacetJson()
{
    ReleaseValue(root_);
}

}  // namespace Rig2D::Facet::Framework::Utils
