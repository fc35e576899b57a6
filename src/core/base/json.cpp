/*
 * Helpers around the nlohmann JSON types: integers put into one canonical storage, members
 * appended to an insertion-ordered object without a key search, documents compared structurally,
 * and documents written either in the indented output form or compactly. json_equal recurses
 * through arrays and objects, and its integer rule lets a signed and an unsigned integer of the
 * same value compare equal.
 */
#include "core/base/json.hpp"

namespace tunewright {

// For example, -3 stays signed and 5 becomes unsigned 5, the same storage the reader gives a whole
// number of 0 or more.
Json json_integer(std::int64_t value) {
    if (value >= 0) {
        return Json(static_cast<std::uint64_t>(value));
    }
    return Json(value);
}

void append_new_member(OrderedJson& object, std::string key, OrderedJson value) {
    if (!object.is_object()) {
        object = OrderedJson::object();
    }
    using Members = OrderedJson::object_t::Container;
    // The cast reaches the ordered map's underlying vector, so emplace_back appends without
    // searching for the key; a key already present would appear twice.
    static_cast<Members&>(object.get_ref<OrderedJson::object_t&>())
        .emplace_back(std::move(key), std::move(value));
}

bool json_equal(const Json& a, const Json& b) {
    const bool a_int = a.is_number_integer();  // signed or unsigned storage
    const bool b_int = b.is_number_integer();
    if (a_int || b_int) {
        if (!(a_int && b_int)) {
            return false;
        }
        // Any unsigned value, and a signed one of 0 or more, counts as non-negative, so signed 7
        // and unsigned 7 are both read as uint64_t below and compare equal.
        const bool a_neg = a.is_number_unsigned() ? false : a.get<std::int64_t>() < 0;
        const bool b_neg = b.is_number_unsigned() ? false : b.get<std::int64_t>() < 0;
        if (a_neg != b_neg) {
            return false;
        }
        return a_neg ? a.get<std::int64_t>() == b.get<std::int64_t>()
                     : a.get<std::uint64_t>() == b.get<std::uint64_t>();
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
        case Json::value_t::array: {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (!json_equal(a[i], b[i])) {
                    return false;
                }
            }
            return true;
        }
        case Json::value_t::object: {
            if (a.size() != b.size()) {
                return false;
            }
            // Both maps are sorted the same way, so members line up pairwise.
            for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
                if (ia.key() != ib.key() || !json_equal(ia.value(), ib.value())) {
                    return false;
                }
            }
            return true;
        }
        default:
            return a == b;
    }
}

Result<std::string> to_output_form(const Json& document) {
    try {
        // The strict handler makes invalid UTF-8 in a string throw, and the exception text becomes
        // the failure message.
        return document.dump(2, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception& error) {
        return fail(error.what());
    }
}

std::string to_compact(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string to_compact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace tunewright
