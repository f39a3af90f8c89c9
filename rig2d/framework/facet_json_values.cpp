/*
 * Implements lookup, text output and ownership for the JSON value tree. Arrays and maps free their
 * children through ReleaseValue, which spares the shared constants that many trees may point to.
 * Failed lookups return those constants, so chained lookups need no null checks, but
 * MakeSharedConstants must have run first. AsText returns a reference to text stored in the value
 * itself, which a later call may overwrite.
 */
#include <cstdio>

#include "base/stored_values.h"
#include "rig2d/framework/facet_json.h"

namespace Rig2D::Facet::Framework::Utils {

namespace {

struct SharedConstants {
    Value* trueValue = nullptr;
    Value* falseValue = nullptr;
    Value* error = nullptr;
    Value* null = nullptr;
    KeyVector* emptyKeys = nullptr;
};

SharedConstants shared;

}  // namespace

void Value::MakeSharedConstants()
{
    shared.trueValue = FrameworkNew<Boolean>(true);
    shared.falseValue = FrameworkNew<Boolean>(false);
    shared.error = FrameworkNew<Error>(fctString("ERROR"), true);
    shared.null = FrameworkNew<NullValue>();
    shared.emptyKeys = FrameworkNew<KeyVector>();
}

// Uses FrameworkDelete directly, since ReleaseValue would skip shared values. Destroy all
// documents first: their trees may hold these pointers, and ReleaseValue calls IsShared through
// them.
void Value::DropSharedConstants()
{
    FrameworkDelete(shared.trueValue);
    FrameworkDelete(shared.falseValue);
    FrameworkDelete(shared.error);
    FrameworkDelete(shared.null);
    FrameworkDelete(shared.emptyKeys);
    shared = {};
}

Value* Value::SharedTrue()
{
    return shared.trueValue;
}

Value* Value::SharedFalse()
{
    return shared.falseValue;
}

Value* Value::SharedError()
{
    return shared.error;
}

Value* Value::SharedNull()
{
    return shared.null;
}

void ReleaseValue(Value* value)
{
    if (value && !value->IsShared())
        FrameworkDelete(value);
}

Value& Value::operator[](const char*)
{
    // A text key on a plain value yields the shared null, while an index yields the shared error.
    // The message is written into the shared object, so each new mismatch replaces the last one.
    return *SharedNull()->StampError("Error:type mismatch");
}

Value& Value::operator[](const fctString&)
{
    return *SharedNull()->StampError("Error:type mismatch");
}

Value& Value::operator[](std::int32_t)
{
    return *SharedError()->StampError("Error:type mismatch");
}

const KeyVector* Value::KeyList()
{
    return shared.emptyKeys;
}

Value* Value::StampError(const char* text)
{
    text_ = text;
    return SharedNull();
}

Value* Error::StampError(const char* text)
{
    // Returns itself, so HoldsError stays true for the caller, unlike the base version, which
    // answers with the shared null.
    text_ = text;
    return this;
}

std::int32_t Float::AsInt(std::int32_t) const
{
    return rothmel::truncate_to_int32(value_);
}

const fctString& Float::AsText(const fctString&, const fctString&)
{
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value_));
    text_ = text;
    return text_;
}

const fctString& Boolean::AsText(const fctString&, const fctString&)
{
    text_ = value_ ? "true" : "false";
    return text_;
}

Array::~Array()
{
    for (Value* item : items_)
        ReleaseValue(item);
}

const fctString& Array::AsText(const fctString&, const fctString& indent)
{
    const fctString inner = indent + "\t";
    fctString text = indent + "[\n";
    for (Value* item : items_)
        text += inner + item->AsText(inner, fctString()) + "\n";
    text_ = text + indent + "]\n";
    return text_;
}

Value& Array::operator[](const char*)
{
    return *SharedError()->StampError("Error:type mismatch");
}

Value& Array::operator[](const fctString&)
{
    return *SharedError()->StampError("Error:type mismatch");
}

Value& Array::operator[](std::int32_t index)
{
    // With 3 items, indices 0 to 2 pass; -1 and 3 give the shared error.
    if (index < 0 || index >= items_.Count())
        return *SharedError()->StampError("Error:index out of bounds");
    Value* item = items_[index];
    return item ? *item : *SharedNull();
}

Map::~Map()
{
    for (auto& pair : pairs_)
        ReleaseValue(pair.second);
    FrameworkDelete(keys_);
}

const fctString& Map::AsText(const fctString&, const fctString& indent)
{
    const fctString inner = indent + "\t";
    fctString text = indent + "{\n";
    for (auto& pair : pairs_)
        text += inner + pair.first + " : " + (pair.second ? pair.second->AsText(inner, fctString()) : fctString()) + "\n";
    text_ = text + indent + "}\n";
    return text_;
}

Value& Map::operator[](const char* key)
{
    // A linear scan that adds nothing for a missing key. A pair may hold null when the parser met
    // ']' in place of its value, and that reads as the shared null.
    for (auto& pair : pairs_) {
        if (pair.first == key)
            return pair.second ? *pair.second : *SharedNull();
    }
    return *SharedNull();
}

Value& Map::operator[](const fctString& key)
{
    Value* value = pairs_[key];
    return value ? *value : *SharedNull();
}

const KeyVector* Map::KeyList()
{
    // Built once and then reused, also by ElementCount, so all Put calls must come before the
    // first use. The parser finishes the map before anyone can ask.
    if (!keys_) {
        keys_ = FrameworkNew<KeyVector>();
        for (auto& pair : pairs_)
            keys_->PushBack(pair.first);
    }
    return keys_;
}

void Map::Put(const fctString& key, Value* value)
{
    if (auto* pair = pairs_.Find(key)) {
        // For {"a":1,"a":2} the value 1 is freed here and the pair then holds 2, so references to
        // the old value must not be kept across a Put.
        ReleaseValue(pair->second);
        pair->second = value;
        return;
    }
    pairs_.AppendKey(key, value);
}

}  // namespace Rig2D::Facet::Framework::Utils
