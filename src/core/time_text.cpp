/*
 * Builds both forms of the current UTC time from one clock reading, so the text and the name agree
 * to the second.
 */
#include "core/time_text.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tunewright {

UtcStamp utc_now() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the second: 1234 ms gives 234, shown as ".234Z" in the name only.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    char name[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::strftime(name, sizeof name, "%Y-%m-%dT%H-%M-%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis));
    return {text, std::string(name) + fraction};
}

}  // namespace tunewright
