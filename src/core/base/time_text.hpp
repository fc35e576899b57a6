#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tunewright {

// A time in UTC, as files of this program record it: "2026-12-15T14:02:33Z", and as a name that
// sorts by time and holds no character a file name may not: "2026-12-15T14-02-33.123Z".
struct UtcStamp {
    std::string text;
    std::string name;
};

// Milliseconds since 1970-01-01T00:00:00Z.
UtcStamp utc_stamp(std::int64_t millis);
UtcStamp utc_now();

// The time a name of utc_stamp's form stands for; a suffix after the "Z" ("-01") is ignored.
// Nothing for any other text.
std::optional<std::int64_t> stamp_name_millis(std::string_view name);

}  // namespace tunewright
