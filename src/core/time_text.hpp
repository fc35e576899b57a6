#pragma once

#include <string>

namespace tunewright {

// The current time in UTC, as files of this program record it: "2026-12-15T14:02:33Z", and as a
// name that sorts by time and holds no character a file name may not: "2026-12-15T14-02-33.123Z".
struct UtcStamp {
    std::string text;
    std::string name;
};

UtcStamp utc_now();

}  // namespace tunewright
