/*
 * Finds at start-up which folders the page may reach, and turns them into a save check and webview
 * content rules. PageAccess::find takes the game folder from the portable-root search as returned,
 * and takes the project folder from the wizard search only when that folder resolves to a real
 * path. admits_output_root compares a folder named by the page against both after resolving links.
 * local_file_rules builds a JSON rule list around the project folder's address from
 * file_url_of_folder, percent-encoded and then regex-escaped, so the rule's text has the same form
 * as the file addresses it is matched against.
 */
#include "shell/page_access.hpp"

#include "core/base/json.hpp"
#include "core/base/text.hpp"
#include "core/wizard/wizard_load.hpp"

namespace tunewright::shell {
namespace fs = std::filesystem;

namespace {

bool is_url_safe(unsigned char c) {
    // What encodeURIComponent leaves as it is.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
}

// Each byte outside the unreserved set becomes %XX in uppercase hex, high nibble first: a space
// (0x20) becomes %20, and each byte of a multi-byte UTF-8 character is encoded on its own. The
// project rule compares case-sensitively, so the hex case must match the addresses it is compared
// with.
std::string percent_encoded(std::string_view segment) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : segment) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_url_safe(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// The content blocker's regular expressions treat these as operators.
std::string regex_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // For example, "a.b" becomes "a\.b", so a dot in a folder name matches only a dot and not
        // any character.
        if (std::string_view(".*+?^$()[]{}|\\").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Both paths are resolved with their links and ".." followed, and a tail that does not exist is
// allowed; if either resolution reports an error, the answer is false, so a folder that cannot be
// resolved is never admitted.
bool same_resolved_folder(const fs::path& a, const fs::path& b) {
    std::error_code error_a;
    std::error_code error_b;
    const fs::path resolved_a = fs::weakly_canonical(a, error_a);
    const fs::path resolved_b = fs::weakly_canonical(b, error_b);
    return !error_a && !error_b && same_folder(resolved_a, resolved_b);
}

}  // namespace

PageAccess PageAccess::find(const Environment& env) {
    PageAccess access;
    if (auto root = locate_portable_root(env)) {
        access.game_folder = std::move(*root);
    }
    // By its real path: the content rules compare addresses as text, so a link on the way would
    // otherwise leave the folder's previews outside the rule (or, changed later, let another
    // folder in).
    if (auto project = find_wizard_project(env)) {
        std::error_code error;
        fs::path real = fs::canonical(*project, error);
        // A project folder that cannot be canonicalized, for instance because it no longer exists,
        // stays unset, and then no preview rule is added for it.
        if (!error) {
            access.project_folder = std::move(real);
        }
    }
    return access;
}

bool PageAccess::admits_output_root(std::string_view folder) const {
    // An empty name, or one holding a NUL byte, is refused before any filesystem call.
    if (folder.empty() || folder.find('\0') != std::string_view::npos) {
        return false;
    }
    // The game folder is tried first, then the project folder, and an unset one is skipped; with
    // neither found, every folder is refused.
    for (const auto& admitted : {game_folder, project_folder}) {
        if (admitted && same_resolved_folder(fs::path(folder), *admitted)) {
            return true;
        }
    }
    return false;
}

std::string file_url_of_folder(const fs::path& folder) {
    std::string url = "file://";
    std::string_view text = folder.native();
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = text.find('/', start);
        url += percent_encoded(text.substr(start, slash - start));
        if (slash == std::string_view::npos) {
            break;
        }
        url += '/';
        start = slash + 1;
    }
    // The slash is added only when it is missing, so a path that already ends in '/' does not get
    // two. Ending the address with '/' also keeps the prefix rule from matching a sibling folder
    // such as "/a b/cd".
    if (!url.ends_with('/')) {
        url += '/';
    }
    return url;
}

std::string local_file_rules(const PageAccess& access) {
    OrderedJson rules = OrderedJson::array();
    // Order matters here. The later ignore-previous-rules lifts this block only for images and
    // media under the project folder. The final block then applies to every child-frame document,
    // whatever came before it.
    rules.push_back(
        OrderedJson({{"trigger", {{"url-filter", "^file:"}}}, {"action", {{"type", "block"}}}}));
    if (access.project_folder) {
        // The '^' anchors the escaped folder address at the start of the URL, so only addresses
        // that begin with it are let through, compared case-sensitively.
        rules.push_back(OrderedJson(
            {{"trigger",
              {{"url-filter", std::string("^").append(regex_escaped(file_url_of_folder(*access.project_folder)))},
               {"url-filter-is-case-sensitive", true},
               {"resource-type", {"image", "media"}}}},
             {"action", {{"type", "ignore-previous-rules"}}}}));
    }
    rules.push_back(OrderedJson({{"trigger",
                                  {{"url-filter", ".*"},
                                   {"resource-type", {"document"}},
                                   {"load-context", {"child-frame"}}}},
                                 {"action", {{"type", "block"}}}}));
    return to_compact(rules);
}

}  // namespace tunewright::shell
