#include "zentlib/data/battle_params.h"

#include <cstdlib>
#include <string>

#include "base/file_names.h"
#include "base/localized_path.h"
#include "zentlib/data/data_file_kind.h"
#include "zentlib/data/table_lookups.h"

namespace rothmel {

namespace {

std::unique_ptr<bt_param_t>& global_param()
{
    static std::unique_ptr<bt_param_t> param;
    return param;
}

const document_value_t& empty_object()
{
    static const document_value_t object = document_value_t::make_object(nullptr);
    return object;
}

bool is_number(const document_value_t& node)
{
    const unsigned type = node.scalar_type();
    return type == tagged_int || type == tagged_uint || type == tagged_real;
}

double number_of(const document_value_t& node) { return DataValueToDouble(stored_view(node), 0.0); }

// The first number of the array from position start on; past the end, the last element.
const document_value_t* first_number_from(const document_value_t::array_t& array, std::size_t start)
{
    if (array.empty())
        return nullptr;
    if (start >= array.size())
        return is_number(array.back()) ? &array.back() : nullptr;
    for (std::size_t i = start; i < array.size(); ++i)
        if (is_number(array[i]))
            return &array[i];
    return nullptr;
}

// The element of "deliverable" that index picks, or null.
const document_object_t* deliverable_element(const document_value_t& object, std::uint32_t index)
{
    const document_object_t* members = object.as_object();
    const document_value_t* deliverable = members != nullptr ? members->find("deliverable") : nullptr;
    const document_value_t::array_t* array = deliverable != nullptr ? deliverable->as_array() : nullptr;
    if (array == nullptr || array->empty())
        return nullptr;
    if (index >= array->size())
        return array->back().as_object();
    for (std::size_t i = index; i < array->size(); ++i)
        if (const document_object_t* element = (*array)[i].as_object())
            return element;
    return nullptr;
}

}  // namespace

std::unique_ptr<bt_param_t> load_bt_param()
{
    auto param = std::make_unique<bt_param_t>();
    std::uint32_t size = 0;
    param->image = LoadFile(CreateFileName(data_file_kind, u"btParam"), &size);
    if (!param->image)
        return param;
    const std::uint8_t* cursor = param->image.get();
    parse_tagged_document(param->root, cursor, cursor + size, false);
    if (const document_object_t* root = param->root.as_object()) {
        for (const auto& [key, member] : *root) {
            if (!member.is_object())
                continue;
            const auto id = static_cast<std::int32_t>(std::strtol(key.c_str(), nullptr, 10));
            if (id != 0)
                param->ids.try_emplace(id, &member);
        }
    }
    return param;
}

void set_bt_param(std::unique_ptr<bt_param_t> param) { global_param() = std::move(param); }

const document_value_t& bt_param_lookup(std::int32_t id)
{
    if (!global_param())
        set_bt_param(load_bt_param());
    const auto& ids = global_param()->ids;
    const auto found = ids.find(id);
    return found != ids.end() ? *found->second : empty_object();
}

double bt_param_number(const document_value_t& object, std::string_view key, double fallback)
{
    return bt_param_number_at(object, key, [] { return 0u; }, fallback);
}

double bt_param_number_at(const document_value_t& object, std::string_view key,
                          const std::function<std::uint32_t()>& index_source, double fallback)
{
    const document_object_t* members = object.as_object();
    const document_value_t* member = members != nullptr ? members->find(key) : nullptr;
    if (member == nullptr)
        return fallback;
    if (is_number(*member))
        return number_of(*member);
    if (const auto* array = member->as_array())
        if (const document_value_t* number = first_number_from(*array, index_source()))
            return number_of(*number);
    return fallback;
}

weighted_entries_t deliverable_weights(const document_value_t& object, std::uint32_t index, bool share)
{
    weighted_entries_t list;
    const document_object_t* element = deliverable_element(object, index);
    if (element == nullptr)
        return list;
    for (const auto& [key, value] : *element) {
        const double weight = std::strtod(key.c_str(), nullptr);
        if (!(weight > 0.0))
            continue;
        const auto* ids = value.as_array();
        if (ids != nullptr && !ids->empty()) {
            const double each = share ? weight / static_cast<double>(ids->size()) : weight;
            for (const document_value_t& id_node : *ids) {
                const std::int32_t id = DataValueToInt(stored_view(id_node), 0);
                if (id != 0) {
                    list.entries.emplace_back(each, id);
                    list.sum += each;
                }
            }
        } else {
            const std::int32_t id = DataValueToInt(stored_view(value), 0);
            if (id != 0) {
                list.entries.emplace_back(weight, id);
                list.sum += weight;
            }
        }
    }
    return list;
}

deliverable_units_t deliverable_list(const document_value_t& object, std::uint32_t index)
{
    deliverable_units_t list;
    for (const auto& [weight, id] : deliverable_weights(object, index, false).entries) {
        if (const info::unitinf_t* unit = find_unitinf(id)) {
            list.entries.emplace_back(weight, unit);
            list.sum += weight;
        }
    }
    return list;
}

}  // namespace rothmel
