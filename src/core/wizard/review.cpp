#include "core/wizard/review.hpp"

#include <map>
#include <set>

#include "core/wizard/apply_outputs.hpp"
#include "core/base/file_io.hpp"
#include "core/base/file_output.hpp"
#include "core/base/json_reader.hpp"
#include "core/game/mod_settings.hpp"
#include "core/game/registry.hpp"

namespace tunewright {
namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& key : path) {
        text += text.empty() ? key : "." + key;
    }
    return text;
}

// Every value that differs between two documents, by its keys: objects are compared member by
// member, anything else (lists included) as a whole value.
void collect_differences(std::vector<std::string>& path, const Json* before, const Json* after,
                         std::vector<ValueChange>& out) {
    // A new object is listed by its values, so that a player reads "display.vsync: true" rather
    // than one nested value; an empty one, or one that goes away, is listed whole.
    const auto opens = [](const Json* value) {
        return value != nullptr && value->is_object() && !value->empty();
    };
    const bool both_objects =
        before != nullptr && after != nullptr && before->is_object() && after->is_object();
    if (both_objects || (before == nullptr && opens(after))) {
        std::set<std::string> keys;
        for (const Json* side : {before, after}) {
            if (side == nullptr) continue;
            for (auto it = side->begin(); it != side->end(); ++it) keys.insert(it.key());
        }
        for (const std::string& key : keys) {
            const auto in = [&](const Json* document) -> const Json* {
                if (document == nullptr) return nullptr;
                const auto found = document->find(key);
                return found == document->end() ? nullptr : &*found;
            };
            path.push_back(key);
            collect_differences(path, in(before), in(after), out);
            path.pop_back();
        }
        return;
    }
    if (before == nullptr && after == nullptr) {
        return;
    }
    if (before != nullptr && after != nullptr && json_equal(*before, *after)) {
        return;
    }
    ValueChange change{.path = path, .source = "answer"};
    if (before != nullptr) change.before = *before;
    if (after != nullptr) change.after = *after;
    out.push_back(std::move(change));
}

// The enable list's ids, in their order.
std::vector<std::string> enabled_ids(const Json* document) {
    std::vector<std::string> ids;
    if (document == nullptr || !document->is_object()) {
        return ids;
    }
    const auto list = document->find("enabled_mods");
    if (list == document->end() || !list->is_array()) {
        return ids;
    }
    for (const Json& id : *list) {
        if (id.is_string()) ids.push_back(id.get<std::string>());
    }
    return ids;
}

std::vector<std::string> missing_from(const std::vector<std::string>& ids,
                                      const std::vector<std::string>& others) {
    const std::set<std::string> present(others.begin(), others.end());
    std::vector<std::string> missing;
    for (const std::string& id : ids) {
        if (!present.contains(id)) missing.push_back(id);
    }
    return missing;
}

// The options the operations write into each settings file, read as the save reads a settings
// file's key path (a path not written as "storage.…" goes under "storage."): a change of any
// other option of that file comes from the reset to the defaults.
std::map<std::string, std::set<std::string>> written_options(const std::vector<WriteOp>& ops) {
    std::map<std::string, std::set<std::string>> written;
    for (const WriteOp& op : ops) {
        const std::vector<std::string> pieces = split_key_path(settings_key_path(op.path.value_or("")));
        if (pieces.size() >= 2) {
            written[output_relative_path(op.file)].insert(pieces[1]);
        }
    }
    return written;
}

// The mods by their display names, in the order of the ids.
std::vector<std::string> display_names(const std::vector<std::string>& ids, const Registry& registry) {
    std::vector<std::string> names;
    for (const std::string& id : ids) {
        const auto manifest = registry.find(id);
        names.push_back(manifest == registry.end() ? id : manifest->second.display_name);
    }
    return names;
}

// A value of a mod's settings as its manifest describes it: the option's name and how its values
// read. An option the manifest does not declare keeps only its id.
void describe_option(ValueChange& change, const ModManifest* manifest) {
    const ManifestOption* option =
        manifest != nullptr && change.option ? find_option(*manifest, *change.option) : nullptr;
    if (option == nullptr) {
        return;
    }
    change.option_name = option->name;
    change.option_kind = option->kind;
    change.choices = option->choices;
    change.precision = option->precision;
    change.percent = option->percent;
}

}  // namespace

Result<std::vector<FileReview>> preview_outputs(const fs::path& output_root,
                                                const std::vector<WriteOp>& ops,
                                                const Environment& env) {
    const Registry registry = load_registry();
    const auto root = RootFolder::open(output_root);
    if (!root) {
        return fail(root.error());
    }
    auto planned = wizard_save_changes(output_root, ops, registry, env);
    if (!planned) {
        return fail(planned.error());
    }
    // The save's own first steps: the last change to a path counts, and a target the save would
    // refuse to replace (a link, a folder) fails the review with the save's words.
    auto checked = check_changes(*root, std::move(*planned));
    if (!checked) {
        return fail(checked.error());
    }
    const auto written = written_options(ops);

    std::vector<FileReview> reviews;
    for (const FileChange& change : *checked) {
        if (change.kind == FileChange::Kind::keep) {
            continue;  // kept in the backup set, left as it is
        }
        FileReview review{.file = change.path};
        const fs::path target = output_root / change.path;
        std::optional<Json> before;
        if (!exists_as_regular_file(target)) {
            review.created = true;
        } else if (auto document = read_json_file(target)) {
            before = std::move(*document);
        } else {
            review.unreadable = true;
        }
        // Every planned change carries the document it was written from.
        const Json& after = *change.document;
        const Json* old = before ? &*before : nullptr;

        const Json empty = Json::object();
        std::vector<std::string> path;
        collect_differences(path, old != nullptr ? old : &empty, &after, review.changes);
        switch (classify_output_file(change.path)) {
            case OutputFileKind::ModSettings: {
                review.kind = "mod_settings";
                const ModManifest* manifest = nullptr;
                if (const auto id = mod_id_from_config_file(change.path)) {
                    review.mod_id = *id;
                    if (const auto found = registry.find(*id); found != registry.end()) {
                        manifest = &found->second;
                        review.mod = manifest->display_name;
                    }
                }
                // A value no operation writes changes because of the reset: its own option is
                // back at the mod's default, or the file's version stamps are renewed.
                const auto options = written.find(change.path);
                for (ValueChange& value : review.changes) {
                    if (value.path.size() < 2 || value.path.front() != "storage") {
                        value.source = "reset";
                        value.bookkeeping = value.path.size() == 1 && is_settings_stamp(value.path[0]);
                        continue;
                    }
                    value.option = value.path[1];
                    describe_option(value, manifest);
                    const bool answered =
                        options != written.end() && options->second.contains(value.path[1]);
                    value.source = answered ? "answer" : "reset";
                }
                break;
            }
            case OutputFileKind::ModsList: {
                review.kind = "mods_list";
                const auto was = enabled_ids(old);
                const auto now = enabled_ids(&after);
                review.switched_on = missing_from(now, was);
                review.switched_off = missing_from(was, now);
                review.switched_on_names = display_names(review.switched_on, registry);
                review.switched_off_names = display_names(review.switched_off, registry);
                break;
            }
            case OutputFileKind::Plain:
                review.kind = "plain";
                break;
        }
        reviews.push_back(std::move(review));
    }
    return reviews;
}

OrderedJson to_ordered_json(const FileReview& review) {
    OrderedJson changes = OrderedJson::array();
    for (const ValueChange& change : review.changes) {
        OrderedJson item = OrderedJson::object();
        item["key"] = joined(change.path);
        item["option"] = change.option ? OrderedJson(*change.option) : OrderedJson(nullptr);
        if (change.before) item["before"] = OrderedJson(*change.before);
        if (change.after) item["after"] = OrderedJson(*change.after);
        item["source"] = change.source;
        item["option_name"] = change.option_name ? OrderedJson(*change.option_name) : OrderedJson(nullptr);
        item["option_kind"] = change.option_kind ? OrderedJson(*change.option_kind) : OrderedJson(nullptr);
        item["choices"] = change.choices;
        item["precision"] = change.precision ? OrderedJson(*change.precision) : OrderedJson(nullptr);
        item["percent"] = change.percent;
        item["bookkeeping"] = change.bookkeeping;
        changes.push_back(std::move(item));
    }
    OrderedJson json = OrderedJson::object();
    json["file"] = review.file;
    json["kind"] = review.kind;
    json["mod"] = review.mod ? OrderedJson(*review.mod) : OrderedJson(nullptr);
    json["created"] = review.created;
    json["unreadable"] = review.unreadable;
    json["changes"] = std::move(changes);
    json["switched_on"] = review.switched_on;
    json["switched_off"] = review.switched_off;
    json["mod_id"] = review.mod_id ? OrderedJson(*review.mod_id) : OrderedJson(nullptr);
    json["switched_on_names"] = review.switched_on_names;
    json["switched_off_names"] = review.switched_off_names;
    return json;
}

}  // namespace tunewright
