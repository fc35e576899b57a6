/*
 * Turns milliseconds since the epoch into two UTC texts: one for display, and one that can be a
 * file name. It also reads the file-name form back into milliseconds. utc_now passes the system
 * clock through utc_stamp, and stamp_name_millis undoes the name form, so a four-digit-year name
 * from utc_stamp parses back to its millisecond.
 */
#include "core/base/time_text.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tunewright {

UtcStamp utc_stamp(std::int64_t millis) {
    std::int64_t seconds_count = millis / 1000;
    std::int64_t fraction_ms = millis % 1000;
    // Division truncates toward zero, so a time before the epoch leaves a negative remainder.
    // Borrowing one second keeps the fraction within 0..999, so -1 ms becomes second -1 with
    // fraction 999.
    if (fraction_ms < 0) {
        fraction_ms += 1000;
        --seconds_count;
    }
    const auto seconds = static_cast<std::time_t>(seconds_count);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[32];
    char name[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Hyphens stand in for the colons so that the name is a valid file name. The ".mmmZ" part is
    // added after it, so 1500 ms gives "1970-01-01T00-00-01.500Z".
    std::strftime(name, sizeof name, "%Y-%m-%dT%H-%M-%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(fraction_ms));
    return {text, std::string(name) + fraction};
}

UtcStamp utc_now() {
    const auto now = std::chrono::system_clock::now();
    return utc_stamp(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

std::optional<std::int64_t> stamp_name_millis(std::string_view name) {
    // "YYYY-MM-DDTHH-MM-SS.mmmZ": digits where the pattern has 9, the rest exactly as written.
    constexpr std::string_view pattern = "9999-99-99T99-99-99.999Z";
    // Only the first 24 characters are compared with the pattern, so anything after the "Z" goes
    // unread.
    if (name.size() < pattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        if (pattern[i] == '9' ? !digit : name[i] != pattern[i]) {
            return std::nullopt;
        }
    }
    // Every position read here was already checked to be a digit by the loop above.
    const auto number = [&](std::size_t at, std::size_t width) {
        int value = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            value = value * 10 + (name[i] - '0');
        }
        return value;
    };
    std::tm utc{};
    utc.tm_year = number(0, 4) - 1900;
    utc.tm_mon = number(5, 2) - 1;
    utc.tm_mday = number(8, 2);
    utc.tm_hour = number(11, 2);
    utc.tm_min = number(14, 2);
    utc.tm_sec = number(17, 2);
    // timegm reads the fields as UTC, whereas mktime would apply the local time zone.
    const std::time_t seconds = ::timegm(&utc);
    return static_cast<std::int64_t>(seconds) * 1000 + number(20, 3);
}

}  // namespace tunewright
