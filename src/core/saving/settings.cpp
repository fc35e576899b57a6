/*
 * Reads and writes the window's settings file in the game folder, and works out which languages
 * the system asks for. load_settings tolerates any damage and falls back to nothing chosen, while
 * read_settings_change parses the command's arguments strictly. save_settings takes the save lock,
 * reloads the settings under it, lays the change over them and writes the whole file atomically.
 * system_languages turns locale variables into deduplicated tags through locale_tag and
 * is_language_tag.
 */
#include "core/saving/settings.hpp"

#include <algorithm>
#include <cctype>

#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json_record.hpp"
#include "core/saving/save_lock.hpp"

namespace tunewright {
namespace {

// Each char is cast to unsigned char before the ctype test, because passing a negative value to
// isalpha or isalnum is undefined.
bool all_of(std::string_view text, int (*test)(int)) {
    return std::all_of(text.begin(), text.end(), [&](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// A locale's name as a tag: "pt_BR.UTF-8" and "pt_BR@euro" -> "pt-BR"; the language in lower
// case, a two-letter region after it in upper case. Empty when it is none.
std::string locale_tag(std::string_view locale) {
    // Codeset and modifier are cut first, so "pt_BR.UTF-8" keeps "pt_BR", and the underscore then
    // becomes a dash.
    std::string tag(locale.substr(0, locale.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '_', '-');
    const std::size_t dash = std::min(tag.find('-'), tag.size());
    const auto change = [&](std::size_t from, std::size_t to, int (*convert)(int)) {
        for (std::size_t i = from; i < to; ++i) {
            tag[i] = static_cast<char>(convert(static_cast<unsigned char>(tag[i])));
        }
    };
    change(0, dash, std::tolower);
    // Only a region of exactly two characters is upper-cased: "pt-br" becomes "pt-BR" (dash 2,
    // region_end 5, length 2), while "sr-latn" keeps its case (region_end 7, length 4).
    const std::size_t region_end = std::min(tag.find('-', dash + 1), tag.size());
    if (dash < tag.size() && region_end - dash - 1 == 2) {
        change(dash + 1, region_end, std::toupper);
    }
    return is_language_tag(tag) ? tag : std::string();
}

bool is_c_locale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX";
}

}  // namespace

bool is_language_tag(std::string_view text) {
    if (text.empty() || text.size() > 35) {
        return false;
    }
    std::size_t start = 0;
    // Each dash-separated piece must fit; a trailing dash or "--" leaves an empty piece that
    // fails. For "pt-BR", "pt" and "BR" pass, start becomes 6, past the size of 5, and the loop
    // ends.
    for (std::size_t piece = 0; start <= text.size(); ++piece) {
        const std::size_t end = std::min(text.find('-', start), text.size());
        const std::string_view part = text.substr(start, end - start);
        const bool fits = piece == 0 ? part.size() >= 2 && part.size() <= 8 && all_of(part, std::isalpha)
                                     : !part.empty() && part.size() <= 8 && all_of(part, std::isalnum);
        if (!fits) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::vector<std::string> system_languages(const Environment::Locale& locale) {
    // An empty variable counts as unset, so messages is the first of LC_ALL, LC_MESSAGES and LANG
    // that holds text.
    const auto set = [](const std::optional<std::string>& value) { return value && !value->empty(); };
    const std::optional<std::string>& messages =
        set(locale.lc_all) ? locale.lc_all : set(locale.lc_messages) ? locale.lc_messages : locale.lang;
    if (set(messages) && is_c_locale(*messages)) {
        return {"en"};
    }
    std::vector<std::string> wanted;
    if (set(locale.language)) {
        std::string_view list = *locale.language;
        // Splits LANGUAGE on colons; an empty entry such as the one in "de::fr" gives an empty tag
        // that add drops.
        while (!list.empty()) {
            const std::size_t end = std::min(list.find(':'), list.size());
            wanted.emplace_back(list.substr(0, end));
            list.remove_prefix(std::min(end + 1, list.size()));
        }
    }
    if (set(messages)) {
        wanted.push_back(*messages);
    }
    std::vector<std::string> tags;
    const auto add = [&](std::string tag) {
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end()) {
            tags.push_back(std::move(tag));
        }
    };
    // Each entry adds its full tag, then its language alone, skipping repeats: "pt_BR.UTF-8" gives
    // "pt-BR" and "pt", and a later "pt_PT" adds only "pt-PT".
    for (const std::string& entry : wanted) {
        const std::string tag = is_c_locale(entry) ? "en" : locale_tag(entry);
        add(tag);
        add(tag.substr(0, tag.find('-')));
    }
    return tags;
}

Settings load_settings(const Environment& env) {
    Settings settings;
    const auto root = locate_portable_root(env);
    if (!root) {
        return settings;
    }
    const auto path = *root / kSettingsFile;
    if (!exists_as_regular_file(path)) {
        return settings;
    }
    const auto node = read_json_node_file(path);
    if (!node || node->kind != JsonNode::Kind::Object) {
        return settings;  // damaged: the system's language, the desktop's motion
    }
    // A field of another kind than its own counts as not chosen; the other field still counts.
    for (const JsonMember& member : node->members()) {
        if (member.key == "language") {
            const bool tag = member.value.kind == JsonNode::Kind::String && is_language_tag(member.value.text());
            settings.language = tag ? std::optional<std::string>(member.value.text()) : std::nullopt;
        } else if (member.key == "reduceMotion") {
            const bool flag = member.value.kind == JsonNode::Kind::Boolean;
            settings.reduce_motion = flag ? std::optional<bool>(member.value.boolean) : std::nullopt;
        }
    }
    return settings;
}

Result<SettingsChange> read_settings_change(const JsonNode& args) {
    const auto failure = [](std::string_view key, const std::string& reason) {
        return fail("invalid args `" + std::string(key) + "` for command `save_settings`: " + reason);
    };
    if (args.kind != JsonNode::Kind::Object) {
        return fail("invalid args for command `save_settings`: " + describe_value(args) +
                    ", expected an object of `language` and `reduceMotion`");
    }
    SettingsChange change;
    for (const JsonMember& member : args.members()) {
        if (member.key == "language") {
            std::optional<std::string> language;
            if (auto ok = read_value(member.value, language); !ok) {
                return failure(member.key, ok.error());
            }
            // Only a given string is checked as a tag; an empty language passes and later clears
            // the kept one.
            if (language && !is_language_tag(*language)) {
                return failure(member.key, "invalid value: " + describe_value(member.value) +
                                               ", expected a language tag such as \"de\" or \"pt-BR\", or null");
            }
            // The outer optional now holds a value even when the inner one is empty, which is how
            // save_settings tells "forget" from "not given".
            change.language = language;
        } else if (member.key == "reduceMotion") {
            std::optional<bool> reduce_motion;
            if (auto ok = read_value(member.value, reduce_motion); !ok) {
                return failure(member.key, ok.error());
            }
            change.reduce_motion = reduce_motion;
        } else {
            return failure(member.key, "unknown setting, expected `language` or `reduceMotion`");
        }
    }
    return change;
}

Result<void> save_settings(const Environment& env, const SettingsChange& change) {
    auto folder = locate_portable_root(env).map_error(join_lines);
    if (!folder) {
        return fail(folder.error());
    }
    return SaveLock::run(*folder, [&](const SaveLock&, const RootFolder& root) -> Result<void> {
        // Settings are re-read inside the lock, so the change is laid over whatever a concurrent
        // writer saved, not over a copy read before waiting.
        Settings settings = load_settings(env);
        if (change.language) {
            settings.language = *change.language;
        }
        if (change.reduce_motion) {
            settings.reduce_motion = *change.reduce_motion;
        }
        Json document = Json::object();
        // Both keys are always written, null meaning not chosen, so the file holds the whole
        // state.
        document["language"] = settings.language ? Json(*settings.language) : Json(nullptr);
        document["reduceMotion"] = settings.reduce_motion ? Json(*settings.reduce_motion) : Json(nullptr);
        const auto bytes = to_output_form(document);
        if (!bytes) {
            return fail(path_text(*folder / kSettingsFile) + ": " + bytes.error());
        }
        return atomic_write(root, kSettingsFile, *bytes);
    });
}

OrderedJson settings_reply(const Settings& settings, const std::vector<std::string>& system) {
    OrderedJson reply = OrderedJson::object();
    append_new_member(reply, "language", settings.language ? OrderedJson(*settings.language) : OrderedJson(nullptr));
    append_new_member(reply, "reduceMotion",
                      settings.reduce_motion ? OrderedJson(*settings.reduce_motion) : OrderedJson(nullptr));
    append_new_member(reply, "systemLanguages", OrderedJson(system));
    return reply;
}

}  // namespace tunewright
