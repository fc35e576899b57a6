#include "core/wizard/wizard_file.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "core/base/json.hpp"
#include "core/base/text.hpp"
#include "core/base/text_position.hpp"
#include "core/base/toml_text.hpp"

namespace tunewright {
namespace {

// Where the library saw a node or a fault begin.
TextPosition start_of(const toml::source_region& region) {
    const toml::source_position& begin = region.begin;
    if (!begin) {
        return {};
    }
    return {begin.line, begin.column};
}

std::string position_of(const toml::node& node) {
    return position_suffix(start_of(node.source()));
}

// What a value is, in an author's words, for "must be ..., not ..." messages.
std::string describe(const toml::node& node) {
    std::ostringstream text;
    switch (node.type()) {
        case toml::node_type::string:
            text << "the text "
                 << Json(node.as_string()->get()).dump(-1, ' ', false, Json::error_handler_t::replace);
            break;
        case toml::node_type::integer:
            text << "the number `" << node.as_integer()->get() << "`";
            break;
        case toml::node_type::floating_point:
            text << "the number `" << *node.as_floating_point() << "`";
            break;
        case toml::node_type::boolean:
            text << "`" << (node.as_boolean()->get() ? "true" : "false") << "`";
            break;
        case toml::node_type::array:
            text << "a list";
            break;
        case toml::node_type::table:
            text << "a table";
            break;
        default:
            text << "the date-time `";
            node.visit([&text](const auto& value) { text << value; });
            text << "`";
            break;
    }
    return text.str();
}

constexpr std::string_view a_text = "a text";
constexpr std::string_view unsigned_ms = "a whole number of 0 or more";

// How to mend a value of the wrong kind: a number or a truth value where a text belongs needs only
// its quotes; anything else is named, so the author sees what was read.
std::string mend(const toml::node& node, std::string_view expected) {
    if (expected == a_text && (node.is_integer() || node.is_floating_point())) {
        return " (quote the number)";
    }
    if (expected == a_text && node.is_boolean()) {
        return " (quote it)";
    }
    return ", not " + describe(node);
}

// A whole number given with a decimal point (300.0) means what the author wrote: read it as 300.
std::optional<std::int64_t> whole_number(const toml::node& node) {
    if (const auto* integer = node.as_integer()) {
        return integer->get();
    }
    if (const auto* floating = node.as_floating_point()) {
        const double value = floating->get();
        // 2^63 and beyond do not fit; the bound is exact in a double.
        if (std::isfinite(value) && std::trunc(value) == value && value >= -9.2233720368547758e18 &&
            value < 9.2233720368547758e18) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

// A key as it would be written in a dotted key: bare when it can be, else quoted.
std::string key_text(std::string_view key) {
    const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
    return bare ? std::string(key)
                : Json(std::string(key)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Reads the keys of one TOML table into a record. Messages name the place as an author knows it:
// the step and option by their ids (or their number, counted from 1, before the id is read) and a
// write by its number, e.g. `step "fov", option "wide", write 1: `value` must be a text`.
//
// It also notes each key it is asked for: the keys it was asked for are the ones the format knows
// in that table, so report_unknown() finds the others without a second list that could drift.
class TableReader {
public:
    TableReader(const toml::table& table, std::string place, std::string name = "",
                std::vector<std::size_t> indices = {}, std::vector<UnknownKey>* unknown = nullptr)
        : table_(table),
          place_(std::move(place)),
          name_(std::move(name)),
          indices_(std::move(indices)),
          unknown_(unknown),
          asked_(std::make_shared<std::vector<std::string>>()) {}

    // The same table, named now that its id is known: `step 2` becomes `step "fov"`. The keys
    // asked for through either count for the table.
    TableReader named(std::string_view parent, std::string_view noun, std::string_view id) const {
        TableReader same = *this;
        same.place_ = joined(parent, std::string(noun) + " " + in_quotes(id));
        return same;
    }

    // A reader of a table inside this one (the `index`th of a list of tables, when given), named
    // `place` in messages, noting its unknown keys where this one does.
    TableReader inner(const toml::table& table, std::string_view key, std::optional<std::size_t> index,
                      std::string place) const {
        std::vector<std::size_t> indices = indices_;
        if (index) {
            indices.push_back(*index);
        }
        return TableReader(table, std::move(place), std::string(key), std::move(indices), unknown_);
    }

    // Once every key of the table has been read: the keys nobody asked for.
    void report_unknown() const {
        if (unknown_ == nullptr) {
            return;
        }
        for (const auto& [key, node] : table_) {
            const std::string name(key.str());
            if (std::find(asked_->begin(), asked_->end(), name) == asked_->end()) {
                unknown_->push_back(UnknownKey{.key = name,
                                               .table = name_,
                                               .indices = indices_,
                                               .known = *asked_,
                                               .place = start_of(key.source())});
            }
        }
    }

    const std::string& place() const { return place_; }

    static std::string joined(std::string_view parent, std::string_view own) {
        return parent.empty() ? std::string(own) : std::string(parent) + ", " + std::string(own);
    }

    Result<void> string(std::string_view key, std::string& out) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return missing(key);
        }
        return read_string(*node, key, out);
    }

    Result<void> optional_string(std::string_view key, std::optional<std::string>& out) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return {};
        }
        std::string value;
        if (auto ok = read_string(*node, key, value); !ok) {
            return ok;
        }
        out = std::move(value);
        return {};
    }

    Result<void> optional_unsigned(std::string_view key, std::optional<std::uint64_t>& out) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return {};
        }
        const std::optional<std::int64_t> whole = whole_number(*node);
        if (!whole || *whole < 0) {
            return wrong(*node, "`" + std::string(key) + "`", unsigned_ms);
        }
        out = static_cast<std::uint64_t>(*whole);
        return {};
    }

    Result<void> optional_number(std::string_view key, std::optional<double>& out) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return {};
        }
        if (const auto* integer = node->as_integer()) {
            out = static_cast<double>(integer->get());
        } else if (const auto* floating = node->as_floating_point()) {
            out = floating->get();
        } else {
            return wrong(*node, "`" + std::string(key) + "`", "a number");
        }
        return {};
    }

    Result<void> optional_strings(std::string_view key,
                                  std::optional<std::vector<std::string>>& out) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return {};
        }
        const auto* array = node->as_array();
        if (array == nullptr) {
            return wrong(*node, "`" + std::string(key) + "`", "a list of texts");
        }
        std::vector<std::string> values;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const toml::node& element = *array->get(i);
            const auto* text = element.as_string();
            if (text == nullptr) {
                return wrong(element, "`" + std::string(key) + "` item " + std::to_string(i + 1),
                             a_text);
            }
            values.push_back(text->get());
        }
        out = std::move(values);
        return {};
    }

    // A sub-table, given either inline or as a table of its own.
    Result<const toml::table*> optional_table(std::string_view key) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return nullptr;
        }
        const auto* table = node->as_table();
        if (table == nullptr) {
            return wrong(*node, "`" + std::string(key) + "`", "a table");
        }
        return table;
    }

    // `translations`: a table of languages, each a table of texts. Which texts a thing may
    // translate, and whether a key is a language tag, are the pack checker's to say.
    Result<void> translations(Translations& out) const {
        auto table = optional_table("translations");
        if (!table) return fail(table.error());
        if (*table == nullptr) return {};
        for (const auto& [tag, node] : **table) {
            const std::string language = "translations." + key_text(tag.str());
            const auto* texts = node.as_table();
            if (texts == nullptr) {
                return wrong(node, "`" + language + "`", "a table");
            }
            std::map<std::string, std::string>& values = out[std::string(tag.str())];
            for (const auto& [key, value] : *texts) {
                const auto* text = value.as_string();
                if (text == nullptr) {
                    return wrong(value, "`" + language + "." + key_text(key.str()) + "`", a_text);
                }
                values[std::string(key.str())] = text->get();
            }
        }
        return {};
    }

    // An array of tables; each entry is handed to `read` as `noun N` (counted from 1).
    template <class T, class Read>
    Result<void> tables(std::string_view key, std::string_view noun,
                        std::optional<std::vector<T>>& out, Read read) const {
        const toml::node* node = get(key);
        if (node == nullptr) {
            return {};
        }
        const auto* array = node->as_array();
        if (array == nullptr) {
            return wrong(*node, "`" + std::string(key) + "`", "a list of tables");
        }
        std::vector<T> values;
        for (std::size_t i = 0; i < array->size(); ++i) {
            const toml::node& element = *array->get(i);
            const std::string own = std::string(noun) + " " + std::to_string(i + 1);
            const auto* table = element.as_table();
            if (table == nullptr) {
                return TableReader(table_, joined(place_, own)).wrong_here(element, "a table");
            }
            T value{};
            const TableReader reader = inner(*table, key, i, joined(place_, own));
            if (auto ok = read(reader, place_, value); !ok) {
                return ok;
            }
            reader.report_unknown();
            values.push_back(std::move(value));
        }
        out = std::move(values);
        return {};
    }

    // `what` names the value as the author wrote it: "`title`", "`add` item 2".
    tl::unexpected<std::string> wrong(const toml::node& node, std::string_view what,
                                      std::string_view expected) const {
        return fail(prefix() + std::string(what) + " must be " + std::string(expected) +
                    mend(node, expected) + position_of(node));
    }

    // The place itself holds a value of the wrong kind: "step 2 must be a table, not ...".
    tl::unexpected<std::string> wrong_here(const toml::node& node, std::string_view expected) const {
        return fail(place_ + " must be " + std::string(expected) + mend(node, expected) +
                    position_of(node));
    }

    tl::unexpected<std::string> missing(std::string_view key) const {
        return fail(prefix() + "`" + std::string(key) + "` is missing" + position_of(table_));
    }

    const toml::table& table() const { return table_; }

private:
    std::string prefix() const { return place_.empty() ? "" : place_ + ": "; }

    const toml::node* get(std::string_view key) const {
        if (std::find(asked_->begin(), asked_->end(), key) == asked_->end()) {
            asked_->emplace_back(key);
        }
        return table_.get(key);
    }

    Result<void> read_string(const toml::node& node, std::string_view key, std::string& out) const {
        const auto* text = node.as_string();
        if (text == nullptr) {
            return wrong(node, "`" + std::string(key) + "`", a_text);
        }
        out = text->get();
        return {};
    }

    const toml::table& table_;
    std::string place_;
    std::string name_;
    std::vector<std::size_t> indices_;
    std::vector<UnknownKey>* unknown_;
    // Shared by the readers of one table (see named()).
    std::shared_ptr<std::vector<std::string>> asked_;
};

Result<void> read_write_op(const TableReader& reader, std::string_view /*parent*/, WriteOp& op) {
    if (auto ok = reader.string("file", op.file); !ok) return ok;
    if (auto ok = reader.optional_string("path", op.path); !ok) return ok;
    if (auto ok = reader.optional_string("value", op.value); !ok) return ok;
    if (auto ok = reader.optional_string("type", op.type); !ok) return ok;
    if (auto ok = reader.optional_strings("add", op.add); !ok) return ok;
    return reader.optional_strings("remove", op.remove);
}

Result<void> read_show_if(const TableReader& reader, std::optional<toml::table>& out) {
    auto table = reader.optional_table("show_if");
    if (!table) return fail(table.error());
    if (*table != nullptr) out = **table;
    return {};
}

Result<void> read_option(const TableReader& numbered, std::string_view parent, RawOption& option) {
    if (auto ok = numbered.string("id", option.id); !ok) return ok;
    const TableReader reader = numbered.named(parent, "option", option.id);
    if (auto ok = reader.string("label", option.label); !ok) return ok;
    if (auto ok = reader.optional_string("description", option.description); !ok) return ok;
    if (auto ok = reader.optional_string("badge", option.badge); !ok) return ok;
    if (auto ok = reader.string("image", option.image); !ok) return ok;
    if (auto ok = reader.optional_unsigned("preview_fade_in_ms", option.preview_fade_in_ms); !ok) return ok;
    if (auto ok = reader.optional_unsigned("preview_fade_out_ms", option.preview_fade_out_ms); !ok) return ok;
    if (auto ok = reader.optional_string("preview_still_from", option.preview_still_from); !ok) return ok;
    if (auto ok = reader.optional_number("preview_still_darken", option.preview_still_darken); !ok) return ok;
    if (auto ok = reader.tables("writes", "write", option.writes, read_write_op); !ok) return ok;

    auto presets = reader.optional_table("presets");
    if (!presets) return fail(presets.error());
    if (*presets != nullptr) {
        std::map<std::string, std::string> values;
        for (const auto& [step, target] : **presets) {
            const auto* text = target.as_string();
            if (text == nullptr) {
                return reader.wrong(target, "`presets." + std::string(step.str()) + "`", a_text);
            }
            values[std::string(step.str())] = text->get();
        }
        option.presets = std::move(values);
    }
    if (auto ok = read_show_if(reader, option.show_if); !ok) return ok;
    return reader.translations(option.translations);
}

Result<void> read_step(const TableReader& numbered, std::string_view parent, RawStep& step) {
    if (auto ok = numbered.string("id", step.id); !ok) return ok;
    const TableReader reader = numbered.named(parent, "step", step.id);
    if (auto ok = reader.string("question", step.question); !ok) return ok;
    std::optional<std::vector<RawOption>> options;
    if (auto ok = reader.tables("options", "option", options, read_option); !ok) return ok;
    step.options = options.value_or(std::vector<RawOption>{});

    auto output = reader.optional_table("output");
    if (!output) return fail(output.error());
    if (*output != nullptr) {
        const TableReader sugar =
            reader.inner(**output, "output", std::nullopt, TableReader::joined(reader.place(), "output"));
        OutputSugar value;
        if (auto ok = sugar.string("file", value.file); !ok) return ok;
        if (auto ok = sugar.string("path", value.path); !ok) return ok;
        sugar.report_unknown();
        step.output = std::move(value);
    }
    if (auto ok = read_show_if(reader, step.show_if); !ok) return ok;
    return reader.translations(step.translations);
}

}  // namespace

Result<RawWizard> read_wizard_toml(std::string_view text) {
    if (auto safe = check_toml_text(text); !safe) {
        return fail(safe.error());
    }
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        return fail(std::string(error.description()) + position_suffix(start_of(error.source())));
    }
    RawWizard wizard;
    const TableReader root(parsed.table(), "", "", {}, &wizard.unknown_keys);

    auto meta_table = root.optional_table("meta");
    if (!meta_table) return fail(meta_table.error());
    if (*meta_table == nullptr) {
        // The root table has no place of its own: point at the start of the file.
        return fail("`meta` is missing" + position_suffix({1, 1}));
    }
    const TableReader meta = root.inner(**meta_table, "meta", std::nullopt, "meta");
    if (auto ok = meta.optional_string("title", wizard.meta.title); !ok) return fail(ok.error());
    std::optional<std::uint64_t> fade;
    if (auto ok = meta.optional_unsigned("preview_fade_in_ms", fade); !ok) return fail(ok.error());
    wizard.meta.preview_fade_in_ms = fade.value_or(500);
    fade.reset();
    if (auto ok = meta.optional_unsigned("preview_fade_out_ms", fade); !ok) return fail(ok.error());
    wizard.meta.preview_fade_out_ms = fade.value_or(500);
    if (auto ok = meta.optional_string("preview_letterbox_step_id", wizard.meta.preview_letterbox_step_id); !ok) {
        return fail(ok.error());
    }
    if (auto ok = meta.optional_string("preview_letterbox_option_id", wizard.meta.preview_letterbox_option_id); !ok) {
        return fail(ok.error());
    }
    if (auto ok = meta.translations(wizard.meta.translations); !ok) return fail(ok.error());

    std::optional<std::vector<RawStep>> steps;
    if (auto ok = root.tables("steps", "step", steps, read_step); !ok) return fail(ok.error());
    wizard.steps = steps.value_or(std::vector<RawStep>{});
    meta.report_unknown();
    root.report_unknown();
    return wizard;
}

}  // namespace tunewright
