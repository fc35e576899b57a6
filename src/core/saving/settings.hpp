#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json.hpp"
#include "core/base/json_reader.hpp"
#include "core/base/result.hpp"
#include "core/game/game_folder.hpp"

namespace tunewright {

// The window's own settings, kept in the game folder beside the pack's files: the language the
// player picked and whether they asked for less motion. Each is nothing until the player chose.
inline constexpr std::string_view kSettingsFile = "quickforge/settings.json";

struct Settings {
    std::optional<std::string> language;  // a language tag ("de", "pt-BR"); nothing: the system's
    std::optional<bool> reduce_motion;    // nothing: as the desktop says
};

// What a save_settings changes: a field given replaces the kept one (with nothing: forgets it),
// a field not given keeps it.
struct SettingsChange {
    std::optional<std::optional<std::string>> language;
    std::optional<std::optional<bool>> reduce_motion;
};

// A tag as languages are named: letters for the language, then subtags of letters and digits
// ("de", "pt-BR", "zh-CN", "sr-Latn").
bool is_language_tag(std::string_view text);

// The languages the system asks for, most wanted first, as tags each followed by its language
// alone ("pt_BR.UTF-8" -> "pt-BR", "pt"): LANGUAGE's list, then the locale of LC_ALL,
// LC_MESSAGES or LANG (the first one set). A "C" or "POSIX" locale is English, and then
// LANGUAGE counts for nothing, as for every program's messages.
std::vector<std::string> system_languages(const Environment::Locale& locale);

// The kept settings. Never fails: without a game folder, a file, or with one that cannot be read
// or holds something else, nothing is kept.
Settings load_settings(const Environment& env);

// The save_settings command's argument: an object of `language` (a tag or null) and
// `reduceMotion` (true, false or null), each optional.
Result<SettingsChange> read_settings_change(const JsonNode& args);

// Keeps the change in quickforge/settings.json, replaced atomically.
Result<void> save_settings(const Environment& env, const SettingsChange& change);

// load_settings's reply: {"language", "reduceMotion", "systemLanguages"}.
OrderedJson settings_reply(const Settings& settings, const std::vector<std::string>& system);

}  // namespace tunewright
