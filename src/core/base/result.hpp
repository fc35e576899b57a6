#pragma once

#include <string>

#include <tl/expected.hpp>

namespace tunewright {

// Failures are values: an operation gives its result or the one text that says what went wrong.
template <class T>
using Result = tl::expected<T, std::string>;

inline tl::unexpected<std::string> fail(std::string message) {
    return tl::unexpected<std::string>(std::move(message));
}

}  // namespace tunewright
