/*
 * Tests the writer that carries wizard answers into a game's files. It converts answer texts to
 * typed JSON values, applies set and list-edit operations along dotted key paths, and sorts output
 * files into the mods list, mod settings under mod_config/, and plain files. It then groups
 * operations by file and checks that apply_outputs writes every file of a plan below the game
 * folder or none of them. Helpers build WriteOps, fake installed mods as empty .nrm files, take
 * byte snapshots of a folder for before/after comparison, and compute the document a fresh reset
 * gives a registry mod. The last tests check how the apply_outputs command reads its arguments and
 * shapes its reply.
 */
#include "core/wizard/apply_outputs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "core/commands.hpp"
#include "core/base/json_reader.hpp"
#include "core/test_support.hpp"

namespace tunewright {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::TempDir;
using Texts = std::vector<std::string>;
using Snapshot = std::map<std::string, std::string>;

// A WriteOp that sets one value. The fifth and sixth fields, which edit_op fills with the texts to
// add and remove, stay empty.
WriteOp set_op(std::string file, std::optional<std::string> path, std::optional<std::string> value,
               std::optional<std::string> type = std::nullopt) {
    return WriteOp{std::move(file), path, value, type, std::nullopt, std::nullopt};
}

// A WriteOp that edits a list of texts, with no value or type.
WriteOp edit_op(std::string file, std::optional<std::string> path, Texts add, Texts remove = {}) {
    return WriteOp{std::move(file), path, std::nullopt, std::nullopt, add, remove};
}

// Marks each id as installed by an empty mods/<id>.nrm; an empty list writes nothing, not even the
// mods folder.
void install(const TempDir& game, const Texts& ids) {
    for (const std::string& id : ids) {
        game.write("mods/" + id + ".nrm", "");
    }
}

// Every entry under a folder, by relative path: file bytes, or a mark for a folder. The backups
// that saves keep are left out: they are tested on their own.
Snapshot snapshot(const fs::path& root) {
    // A missing root gives an empty map rather than an error, so two snapshots of a folder that
    // was never made compare equal.
    Snapshot entries;
    if (!fs::exists(root)) {
        return entries;
    }
    // Walks files and folders at every depth, keyed by path relative to root, so a map comparison
    // shows any file added, removed or changed.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // Only the quickforge folder entry itself and everything under quickforge/backups are left
        // out; other files under quickforge still count.
        if (name == "quickforge" || name.starts_with("quickforge/backups")) {
            continue;
        }
        // Folders are marked "<folder>" instead of holding bytes, so a folder that appears in a
        // file's place shows as a change.
        entries[name] = entry.is_directory() ? "<folder>" : read_bytes(entry.path());
    }
    return entries;
}

// A parse failure is recorded with the path and null is returned, so the comparison that follows
// also fails instead of the test stopping.
Json parse_file(const fs::path& path) {
    auto document = parse_json(read_bytes(path));
    EXPECT_TRUE(document.has_value()) << path << ": " << document.error();
    return document ? *document : Json();
}

// A settings document as a fresh reset leaves it, with any extra stored keys.
Json defaults_of(const std::string& mod_id, const Json& extra_storage = Json::object()) {
    // The id must be one the registry has.
    const ModManifest manifest = load_registry().at(mod_id);
    Json storage = extra_storage;
    // Option defaults are written over extra_storage, so an extra key that names an option ends up
    // with the default. A key that is no option, such as custom_key for kvtr_cheats, keeps its
    // value.
    for (const auto& [option, value] : manifest.defaults) {
        storage[option] = value;
    }
    // The four top-level keys a reset leaves. mod_version comes from the manifest's version and
    // recomp_version from its minimum_recomp_version.
    return Json{{"mod_id", manifest.id},
                {"mod_version", manifest.version},
                {"recomp_version", manifest.minimum_recomp_version},
                {"storage", storage}};
}

// The exact bytes apply_outputs writes for a document, so tests can compare file contents byte for
// byte.
std::string output_form(const Json& document) {
    return to_output_form(document).value();
}

// The text the system gives for an errno value, as the writer's messages show it after the path.
std::string os_message(int error) {
    return std::strerror(error);
}

// Only the exact type names bool and number convert; string, Bool, Number and an absent type leave
// the text as it is. bool takes true, On and on, and false, Off and off; any other text stays
// text. number takes an optional sign, digits with at most one point, and an optional exponent.
// Without a point or exponent the result is a 64-bit integer while it fits, so
// 9223372036854775808, one past INT64_MAX, becomes a double. 1e-400 underflows to 0.0, while 1e400
// overflows and stays text. An absent value gives an empty text under any type.
TEST(ConvertValue, FollowsTheConversionTable) {
    struct Case {
        std::optional<std::string> value;
        std::optional<std::string> type;
        Json expected;
    };
    const Case cases[] = {
        {"true", "bool", true},
        {"On", "bool", true},
        {"on", "bool", true},
        {"false", "bool", false},
        {"Off", "bool", false},
        {"off", "bool", false},
        {"True", "bool", "True"},
        {"ON", "bool", "ON"},
        {"1", "bool", "1"},
        {"yes", "bool", "yes"},
        {"", "bool", ""},
        {std::nullopt, "bool", ""},
        {"42", "number", json_integer(42)},
        {"-7", "number", json_integer(-7)},
        {"+5", "number", json_integer(5)},
        {"007", "number", json_integer(7)},
        {"-0", "number", json_integer(0)},
        {"9223372036854775807", "number", json_integer(INT64_MAX)},
        {"-9223372036854775808", "number", json_integer(INT64_MIN)},
        {"9223372036854775808", "number", 9223372036854775808.0},
        {"0.5", "number", 0.5},
        {"5.0", "number", 5.0},
        {"1e3", "number", 1000.0},
        {"-1.5E-2", "number", -0.015},
        {"+2.5e+1", "number", 25.0},
        {"5.", "number", 5.0},
        {".5", "number", 0.5},
        {"1e-400", "number", 0.0},
        {"1e400", "number", "1e400"},
        {"abc", "number", "abc"},
        {"", "number", ""},
        {std::nullopt, "number", ""},
        {"+", "number", "+"},
        {"-", "number", "-"},
        {".", "number", "."},
        {" 1", "number", " 1"},
        {"1 ", "number", "1 "},
        {"1 000", "number", "1 000"},
        {"1,5", "number", "1,5"},
        {"inf", "number", "inf"},
        {"-inf", "number", "-inf"},
        {"NaN", "number", "NaN"},
        {"0x10", "number", "0x10"},
        {"1e", "number", "1e"},
        {"e3", "number", "e3"},
        {"true", std::nullopt, "true"},
        {"42", "string", "42"},
        {"true", "Bool", "true"},
        {"1", "Number", "1"},
        {std::nullopt, std::nullopt, ""},
    };
    // The failure message prints both values as JSON, so an integer and a double of the same size
    // can be told apart.
    for (const Case& c : cases) {
        const Json actual = convert_value(c.value, c.type);
        EXPECT_TRUE(json_equal(actual, c.expected))
            << c.value.value_or("<absent>") << " as " << c.type.value_or("<absent>") << " gave "
            << actual.dump() << ", expected " << c.expected.dump();
    }
}

// A set operation makes every step of its key path an object, whatever was there; a path that
// names no key leaves even a root that is not an object alone.
TEST(ApplyOperation, MakesEveryStepOfTheKeyPathAnObject) {
    Json document = Json::parse(R"({"a": 5, "keep": [1]})");
    // The 5 at "a" is replaced by an object holding "b"; the unrelated keep array is untouched.
    apply_operation(document, set_op("x.json", "a.b.c", "v"), OutputFileKind::Plain);
    EXPECT_EQ(document, Json::parse(R"({"a": {"b": {"c": "v"}}, "keep": [1]})"));

    // None of these paths has a non-empty piece, so even an array root is left as it is.
    for (const char* path : {"", ".", "..."}) {
        Json root = Json::array({1});
        apply_operation(root, set_op("x.json", path, "v"), OutputFileKind::Plain);
        EXPECT_EQ(root, Json::array({1})) << '"' << path << '"';
    }
}

// One operation on one document; name labels a failure, and before and after are JSON texts.
struct EditCase {
    const char* name;
    const char* before;
    WriteOp op;
    const char* after;
};

// Each case parses before afresh, so the cases do not affect one another. kind decides how the
// path is read, with ModSettings placing keys inside storage.
void check_edits(OutputFileKind kind, const std::vector<EditCase>& cases) {
    for (const EditCase& c : cases) {
        Json document = Json::parse(c.before);
        apply_operation(document, c.op, kind);
        EXPECT_EQ(document, Json::parse(c.after)) << c.name;
    }
}

// Empty pieces drop out, so ".a..b." means a then b. Whatever sits at the target, even a nested
// object, is replaced. Keys are used as written, non-ASCII letters and spaces included. An absent
// value writes an empty text. An absent path is skipped, just like an empty one.
TEST(ApplyOperation, SetsAlongKeyPaths) {
    check_edits(
        OutputFileKind::Plain,
        {
            {"scalar in the way", R"({"a": 5})", set_op("f", "a.b.c", "v"),
             R"({"a": {"b": {"c": "v"}}})"},
            {"siblings kept", R"({"a": {"x": 1}, "z": 2})", set_op("f", "a.y", "v"),
             R"({"a": {"x": 1, "y": "v"}, "z": 2})"},
            {"empty pieces dropped", R"({})", set_op("f", ".a..b.", "1", "number"),
             R"({"a": {"b": 1}})"},
            {"any earlier value replaced", R"({"k": {"deep": [1]}})",
             set_op("f", "k", "on", "bool"), R"({"k": true})"},
            {"root that is not an object", R"([1, 2])", set_op("f", "k", "v"), R"({"k": "v"})"},
            {"keys used as written", R"({})", set_op("f", "Größe x", "v"), R"({"Größe x": "v"})"},
            {"no value writes an empty text", R"({})", set_op("f", "k", std::nullopt),
             R"({"k": ""})"},
            {"empty path skipped", R"([1])", set_op("f", "", "v"), R"([1])"},
            {"no path skipped", R"([1])", set_op("f", std::nullopt, "v"), R"([1])"},
            {"only dots skipped", R"({"k": 1})", set_op("f", "...", "v"), R"({"k": 1})"},
        });
}

// Removals come before adds. Every string equal to a removed text goes, then each added text is
// appended unless an equal string remains, so a text both removed and added moves to the end. Only
// strings count: removing "1" keeps the number 1, and adding "null" appends a string beside the
// null. A target that is not an array, even an object, first becomes an empty one.
TEST(ApplyOperation, EditsListsOfTexts) {
    check_edits(
        OutputFileKind::Plain,
        {
            {"all occurrences removed, adds not repeated", R"({"k": ["x", 1, "x", "z"]})",
             edit_op("f", "k", {"y", "y"}, {"x"}), R"({"k": [1, "z", "y"]})"},
            {"missing key created", R"({})", edit_op("f", "k", {"a", "b"}), R"({"k": ["a", "b"]})"},
            {"text in the way", R"({"k": "text"})", edit_op("f", "k", {"a"}), R"({"k": ["a"]})"},
            {"object in the way, removals only", R"({"k": {"x": 1}})", edit_op("f", "k", {}, {"x"}),
             R"({"k": []})"},
            {"present texts keep their place", R"({"k": ["a", "b"]})",
             edit_op("f", "k", {"a", "c"}), R"({"k": ["a", "b", "c"]})"},
            {"removed and added moves to the end", R"({"k": ["a", "b"]})",
             edit_op("f", "k", {"a"}, {"a"}), R"({"k": ["b", "a"]})"},
            {"only texts are removed or count as present", R"({"k": [1, "1", null, ["x"], "x"]})",
             edit_op("f", "k", {"null"}, {"1", "x"}), R"({"k": [1, null, ["x"], "null"]})"},
            {"empty lists change nothing", R"({"k": ["a"]})", edit_op("f", "k", {}, {}),
             R"({"k": ["a"]})"},
            {"nested path", R"({"a": 5})", edit_op("f", "a.b", {"x"}), R"({"a": {"b": ["x"]}})"},
            {"root that is not an object", R"("text")", edit_op("f", "k", {"x"}),
             R"({"k": ["x"]})"},
            {"only dots skipped", R"({"k": "text"})", edit_op("f", ".", {"x"}), R"({"k": "text"})"},
        });
}

// Paths land inside storage. A leading storage piece is stripped when another non-empty piece
// follows it, after empty pieces are dropped, so storage.speed and storage..speed both mean speed.
// A path of only mod_id or only storage names a setting inside storage, never the top-level field.
TEST(ApplyOperation, LandsInsideStorageInModSettings) {
    const char* settings = R"({"mod_id": "m", "storage": {"speed": 1, "other": 2}})";
    check_edits(
        OutputFileKind::ModSettings,
        {
            {"bare key", settings, set_op("f", "speed", "3", "number"),
             R"({"mod_id": "m", "storage": {"speed": 3, "other": 2}})"},
            {"storage-prefixed key", settings, set_op("f", "storage.speed", "3", "number"),
             R"({"mod_id": "m", "storage": {"speed": 3, "other": 2}})"},
            {"prefix with empty pieces", settings, set_op("f", "storage..speed", "3", "number"),
             R"({"mod_id": "m", "storage": {"speed": 3, "other": 2}})"},
            {"identity key names a setting", settings, set_op("f", "mod_id", "x"),
             R"({"mod_id": "m", "storage": {"speed": 1, "other": 2, "mod_id": "x"}})"},
            {"a setting named storage", settings, set_op("f", "storage", "x"),
             R"({"mod_id": "m", "storage": {"speed": 1, "other": 2, "storage": "x"}})"},
            {"list edit", settings, edit_op("f", "tags", {"a"}),
             R"({"mod_id": "m", "storage": {"speed": 1, "other": 2, "tags": ["a"]}})"},
            {"empty path skipped", settings, set_op("f", "", "x"), settings},
        });
}

// A path that names the storage object itself would replace every setting of the mod with one
// value; it names no setting, so it is skipped.
TEST(ApplyOperation, NeverReplacesTheWholeStorage) {
    const char* settings = R"({"mod_id": "m", "storage": {"speed": 1}})";
    std::vector<EditCase> cases;
    // Each of these paths leaves no setting name once empty pieces and a leading storage are
    // dropped; each is tried as a set and as a list edit.
    for (const char* path : {".", "..", "storage.", "storage..", "storage..."}) {
        cases.push_back({path, settings, set_op("f", path, "x"), settings});
        cases.push_back({path, settings, edit_op("f", path, {"x"}), settings});
    }
    check_edits(OutputFileKind::ModSettings, cases);
}

// Only the exact text mods.json is the mods list. Only texts that start with mod_config/ are mod
// settings, whatever the extension, and a backslash counts as that slash. A ./ prefix, other
// letter case, or mod_config with no slash makes a file plain.
TEST(ClassifyOutputFile, JudgesTheTextWithBackslashesAsSlashes) {
    const std::pair<const char*, OutputFileKind> cases[] = {
        {"mods.json", OutputFileKind::ModsList},
        {"./mods.json", OutputFileKind::Plain},
        {"Mods.json", OutputFileKind::Plain},
        {"mod_config/kvtr_cheats.json", OutputFileKind::ModSettings},
        {"mod_config\\kvtr_cheats.json", OutputFileKind::ModSettings},
        {"mod_config/x.txt", OutputFileKind::ModSettings},
        {"mod_config/", OutputFileKind::ModSettings},
        {"mod_config", OutputFileKind::Plain},
        {"./mod_config/x.json", OutputFileKind::Plain},
        {"MOD_CONFIG/x.json", OutputFileKind::Plain},
        {"controls.json", OutputFileKind::Plain},
    };
    for (const auto& [file, kind] : cases) {
        EXPECT_EQ(classify_output_file(file), kind) << file;
    }
}

// Files are grouped by their exact text, so ./a.json and a.json are two entries. Groups are sorted
// by byte value, so "./a.json" comes first and "Z.json" comes before "a.json". Operations keep
// their given order within a file, so b.json holds ops[0] then ops[5].
TEST(GroupByFile, GroupsByExactTextAddsInstalledRegistryModsAndSortsByBytes) {
    const std::vector<WriteOp> ops = {
        set_op("b.json", "k", "1"),   set_op("mods.json", "enabled_mods", "x"),
        set_op("a.json", "k", "1"),   set_op("mod_config/kvtr_cheats.json", "all_keys", "On"),
        set_op("./a.json", "k", "2"), set_op("b.json", "k", "2"),
        set_op("Z.json", "k", "1"),
    };
    // Of the installed mods, kvtr_better_hud gets a settings entry with no operations, and
    // kvtr_cheats's entry holds its operation; alpha and kvtr_debug get none.
    const auto plan = group_by_file(ops, load_registry(),
                                    {"alpha", "kvtr_better_hud", "kvtr_cheats", "kvtr_debug"});
    const std::vector<FileOps> expected = {
        {"./a.json", {ops[4]}},
        {"Z.json", {ops[6]}},
        {"a.json", {ops[2]}},
        {"b.json", {ops[0], ops[5]}},
        {"mod_config/kvtr_better_hud.json", {}},
        {"mod_config/kvtr_cheats.json", {ops[3]}},
        {"mods.json", {ops[1]}},
    };
    EXPECT_EQ(plan, expected);
}

// Text that is only whitespace reads as an empty object, and so does a missing file, even one
// whose folder is missing. Any other JSON value is returned as parsed, arrays and strings
// included.
TEST(ReadJsonOrEmpty, ReadsTheDocumentOrStartsAnEmptyOne) {
    TempDir folder;
    struct Case {
        std::string content;
        Json expected;
    };
    const Case cases[] = {
        {"", Json::object()},
        {" \n\t\r ", Json::object()},
        {"\xC2\xA0\xE3\x80\x80\n", Json::object()},  // no-break and ideographic spaces
        {"[1, 2]", Json::array({1, 2})},
        {"\n\"text\"\n", Json("text")},
        {R"({"b": 1, "a": {}})", Json{{"a", Json::object()}, {"b", 1}}},
    };
    // Each case rewrites the same file, and the truncating write leaves none of the earlier case's
    // bytes.
    for (const Case& c : cases) {
        const fs::path file = folder.write("file.json", c.content);
        const auto document = read_json_or_empty(file);
        ASSERT_TRUE(document.has_value()) << document.error();
        EXPECT_EQ(*document, c.expected) << '"' << c.content << '"';
    }
    EXPECT_EQ(read_json_or_empty(folder / "missing.json").value(), Json::object());
    EXPECT_EQ(read_json_or_empty(folder / "missing/inner.json").value(), Json::object());
}

// A parse failure gives the path, then the parser's own message. Text after a document, or the
// Unicode spaces that read as empty on their own placed before one, are errors.
TEST(ReadJsonOrEmpty, ErrorsNameThePath) {
    TempDir folder;
    const fs::path file = folder / "file.json";
    for (const char* text : {"{", "{\"a\": }", "\xC2\xA0{}", "[1] [2]", "{}\n,"}) {
        folder.write("file.json", text);
        EXPECT_EQ(read_json_or_empty(file).error(), file.string() + ": " + parse_json(text).error())
            << text;
    }
    // Bytes that are not UTF-8 inside a string give a fixed message rather than the parser's.
    folder.write("file.json", "{\"a\": \"\xFF\"}");
    EXPECT_EQ(read_json_or_empty(file).error(),
              file.string() + ": stream did not contain valid UTF-8");
    // A folder in the file's place gives the system's EISDIR text after the path.
    fs::create_directories(folder / "folder.json");
    EXPECT_EQ(read_json_or_empty(folder / "folder.json").error(),
              (folder / "folder.json").string() + ": " + os_message(EISDIR));
}

TEST(ApplyOutputs, WritesNothingWithoutOperationsOrRegistryMods) {
    TempDir scratch;
    // A folder that does not exist is never made: a mistyped or oddly spelled game folder
    // would otherwise become a new folder beside the game.
    EXPECT_EQ(apply_outputs(scratch / "not/there", {}).error(),
              (scratch / "not/there").string() + ": No such file or directory");
    // The failed call made none of the missing folders.
    EXPECT_FALSE(fs::exists(scratch / "not"));

    // Neither installed mod gets a settings file, and mods.json is not rewritten when no operation
    // names it; the snapshot shows every byte unchanged.
    TempDir game;
    install(game, {"alpha", "kvtr_debug"});
    game.write("mods.json", "{}");
    const Snapshot before = snapshot(game.path());
    ASSERT_TRUE(apply_outputs(game.path(), {}).has_value());
    EXPECT_EQ(snapshot(game.path()), before);
}

// Every installed registry mod's settings file is rewritten even with no operations. The identity
// fields and options take the registry's values, extra top-level keys such as extra drop out, and
// storage keys that are not options keep their values. kvtr_better_hud gets a file though it had
// none.
TEST(ApplyOutputs, ResetsEveryInstalledRegistryModToItsDefaults) {
    TempDir game;
    install(game, {"kvtr_cheats", "kvtr_better_hud", "alpha"});
    game.write("mod_config/kvtr_cheats.json", R"({
        "mod_id": "old", "mod_version": "0.1", "extra": true,
        "storage": {"all_weapons": "On", "all_keys": 1, "custom_key": [1, {"a": 2}]}})");
    game.write("mod_config/alpha.json", R"({"storage": "left alone"})");
    game.write("mods.json", R"({"enabled_mods": []})");

    ASSERT_TRUE(apply_outputs(game.path(), {}).has_value());
    EXPECT_EQ(
        read_bytes(game / "mod_config/kvtr_cheats.json"),
        output_form(defaults_of("kvtr_cheats", {{"custom_key", Json::parse(R"([1, {"a": 2}])")}})));
    EXPECT_EQ(read_bytes(game / "mod_config/kvtr_better_hud.json"),
              output_form(defaults_of("kvtr_better_hud")));
    // A settings file of a mod the registry does not know, with no operation on it, keeps its
    // exact bytes, and so does mods.json.
    EXPECT_EQ(read_bytes(game / "mod_config/alpha.json"), R"({"storage": "left alone"})");
    EXPECT_EQ(read_bytes(game / "mods.json"), R"({"enabled_mods": []})");
    // kvtr_debug is installed but gets no settings file.
    EXPECT_FALSE(fs::exists(game / "mod_config/kvtr_debug.json"));
}

// Operations on a registry mod's settings run after its reset, so all_keys On lands over the
// defaults. A storage. prefix, a typed number and a list edit all end up inside storage, and the
// old all_items is gone.
TEST(ApplyOutputs, SettingsOperationsApplyAfterTheResetInsideStorage) {
    TempDir game;
    install(game, {"kvtr_cheats"});
    game.write("mod_config/kvtr_cheats.json", R"({"storage": {"all_items": "On"}})");
    game.write("mod_config/custom.json",
               R"({"mod_id": "custom", "keep": "dropped", "storage": {"a": 1}})");
    ASSERT_TRUE(
        apply_outputs(game.path(),
                      {set_op("mod_config/kvtr_cheats.json", "all_keys", "On"),
                       set_op("mod_config/kvtr_cheats.json", "storage.speed", "2.5", "number"),
                       edit_op("mod_config/kvtr_cheats.json", "tags", {"fast"}),
                       set_op("mod_config/custom.json", "b", "on", "bool")})
            .has_value());
    // merge_patch lays the expected changes over the reset document.
    Json expected = defaults_of("kvtr_cheats");
    expected.merge_patch(
        Json::parse(R"({"storage": {"all_keys": "On", "speed": 2.5, "tags": ["fast"]}})"));
    EXPECT_EQ(parse_file(game / "mod_config/kvtr_cheats.json"), expected);
    // A mod the registry does not know keeps its values, but only the four settings keys.
    EXPECT_EQ(read_bytes(game / "mod_config/custom.json"),
              output_form(Json::parse(R"({"mod_id": "custom", "storage": {"a": 1, "b": true}})")));
}

// A settings file that does not parse, or holds bytes that are not UTF-8, counts as empty instead
// of failing the command. A plain file with the same faults does fail (see
// AFailingFileLeavesEveryFileAsItWas).
TEST(ApplyOutputs, ReplacesDamagedSettingsFilesSilently) {
    TempDir game;
    install(game, {"kvtr_cheats"});
    game.write("mod_config/kvtr_cheats.json", "{\"storage\": {\"all_keys\": ");
    game.write("mod_config/custom.json", "{\"a\": \"\xFF\"}");
    ASSERT_TRUE(
        apply_outputs(game.path(), {set_op("mod_config/custom.json", "b", "1")}).has_value());
    EXPECT_EQ(read_bytes(game / "mod_config/kvtr_cheats.json"),
              output_form(defaults_of("kvtr_cheats")));
    // custom.json keeps only the set value inside storage; with no type, "1" stays text.
    EXPECT_EQ(read_bytes(game / "mod_config/custom.json"),
              output_form(Json::parse(R"({"storage": {"b": "1"}})")));
}

// mods.json is rebuilt from the installed mods rather than edited. The other key and the old x are
// dropped. alpha, enabled before, is no longer enabled, while the registry mods and the added zeta
// are. mod_order lists all four installed mods.
TEST(ApplyOutputs, RebuildsTheEnableListWhole) {
    TempDir game;
    install(game, {"kvtr_cheats", "kvtr_better_hud", "zeta", "alpha"});
    game.write("mods.json", R"({"mod_order": ["x"], "enabled_mods": ["alpha"], "other": 1})");
    ASSERT_TRUE(
        apply_outputs(game.path(), {edit_op("mods.json", "enabled_mods", {"zeta"})}).has_value());
    EXPECT_EQ(read_bytes(game / "mods.json"),
              "{\n"
              "  \"enabled_mods\": [\n"
              "    \"kvtr_better_hud\",\n"
              "    \"kvtr_cheats\",\n"
              "    \"zeta\"\n"
              "  ],\n"
              "  \"mod_order\": [\n"
              "    \"kvtr_cheats\",\n"
              "    \"kvtr_better_hud\",\n"
              "    \"alpha\",\n"
              "    \"zeta\"\n"
              "  ]\n"
              "}");
}

// The mods folder exists but holds no .nrm file, so the mods.json entry fails with a message
// naming that folder. z.json, sorted after mods.json, is not written either.
TEST(ApplyOutputs, FailsForTheEnableListWithoutInstalledMods) {
    TempDir game;
    game.write("mods/readme.txt", "");
    game.write("mods.json", R"({"enabled_mods": ["kvtr_cheats"]})");
    game.write("a.json", "{}");
    const Snapshot before = snapshot(game.path());
    EXPECT_EQ(apply_outputs(game.path(), {set_op("z.json", "k", "v"),
                                          edit_op("mods.json", "enabled_mods", {"kvtr_cheats"}),
                                          set_op("a.json", "k", "v")})
                  .error(),
              "No .nrm mods found in \"" + (game / "mods").string() + "\".");
    EXPECT_EQ(snapshot(game.path()), before);  // a.json, sorted before mods.json, too
}

// The output form sorts keys, indents by two spaces and ends with no newline. 1e3 has an exponent,
// so it is a double and prints as 1000.0, while the integers already in the file stay integers. An
// edit with no texts still creates an empty list.
TEST(ApplyOutputs, WritesTheOutputForm) {
    TempDir game;
    game.write("order.json", R"({"b": {"d": 1, "c": 2}})");
    ASSERT_TRUE(apply_outputs(game.path(), {set_op("order.json", "a", "1e3", "number"),
                                            edit_op("order.json", "e", {})})
                    .has_value());
    EXPECT_EQ(read_bytes(game / "order.json"),
              "{\n  \"a\": 1000.0,\n  \"b\": {\n    \"c\": 2,\n    \"d\": 1\n  },\n  \"e\": []\n}");
}

// The operations of one file are applied in their order, each on what the ones before it left,
// also where edits of one list are interleaved with other operations that reach it or not.
TEST(ApplyOutputs, OperationsOfOneFileApplyInTurn) {
    struct Case {
        const char* name;
        std::vector<WriteOp> ops;
        const char* expected;
    };
    const Case cases[] = {
        {"edits of one list in turn",
         {edit_op("f.json", "k", {"a"}), edit_op("f.json", "k", {"b"}), edit_op("f.json", "k", {}, {"a"}),
          edit_op("f.json", "k", {"a", "b"})},
         R"({"k": ["b", "a"]})"},
        {"other keys between the edits",
         {edit_op("f.json", "k", {"x"}), set_op("f.json", "other", "1"), edit_op("f.json", "k", {"y"})},
         R"({"k": ["x", "y"], "other": "1"})"},
        {"two lists at once",
         {edit_op("f.json", "a", {"x"}), edit_op("f.json", "b", {"y"}), edit_op("f.json", "a", {}, {"x"})},
         R"({"a": [], "b": ["y"]})"},
        {"the list replaced by a set, then edited again",
         {edit_op("f.json", "k", {"x"}), set_op("f.json", "k", "text"), edit_op("f.json", "k", {"y"})},
         R"({"k": ["y"]})"},
        {"a set below the list makes it an object",
         {edit_op("f.json", "k", {"x"}), set_op("f.json", "k.sub", "1")},
         R"({"k": {"sub": "1"}})"},
        {"a set above the list replaces it",
         {edit_op("f.json", "a.k", {"x"}), set_op("f.json", "a", "5"), edit_op("f.json", "a.k", {"y"})},
         R"({"a": {"k": ["y"]}})"},
        {"a list edit below another list",
         {edit_op("f.json", "a", {"x"}), edit_op("f.json", "a.b", {"y"})},
         R"({"a": {"b": ["y"]}})"},
        {"a list beside a longer key of the same start stays",
         {edit_op("f.json", "a", {"x"}), set_op("f.json", "ab", "1"), edit_op("f.json", "a", {"y"})},
         R"({"a": ["x", "y"], "ab": "1"})"},
    };
    // Each case gets a fresh folder starting from {"k": "before"}.
    for (const Case& c : cases) {
        TempDir game;
        game.write("f.json", R"({"k": "before"})");
        ASSERT_TRUE(apply_outputs(game.path(), c.ops).has_value()) << c.name;
        Json expected = parse_json(c.expected).value();
        // A case whose operations never touch k keeps the file's original value, which is added to
        // the expected document here.
        if (!expected.contains("k")) {
            expected["k"] = "before";
        }
        EXPECT_EQ(parse_file(game / "f.json"), expected) << c.name;
    }
}

// a.json and ./a.json are two plan entries for the same file, and ./a.json sorts first. The plain
// text is therefore written last and its who wins. dotted_only survives because the second write
// reads the file the first one left.
TEST(ApplyOutputs, DotSlashTextIsAnotherFileOfThePlanWrittenFirst) {
    TempDir game;
    game.write("a.json", R"({"kept": true})");
    ASSERT_TRUE(apply_outputs(game.path(), {set_op("a.json", "who", "plain"),
                                            set_op("./a.json", "who", "dotted"),
                                            set_op("./a.json", "dotted_only", "yes")})
                    .has_value());
    EXPECT_EQ(parse_file(game / "a.json"),
              Json::parse(R"({"kept": true, "who": "plain", "dotted_only": "yes"})"));
    // No a.tmp stays behind after either write.
    EXPECT_FALSE(fs::exists(game / "a.tmp"));
}

// A single-dot piece in a file text is dropped, so a/./b/x.json writes a/b/x.json and its folders
// are made as needed. "..b.json" is an ordinary name, since only a whole ".." piece is refused.
TEST(ApplyOutputs, TargetPathSkipsDotComponents) {
    TempDir game;
    ASSERT_TRUE(
        apply_outputs(game.path(), {set_op("a/./b/x.json", "k", "v"), set_op("..b.json", "k", "v")})
            .has_value());
    EXPECT_EQ(read_bytes(game / "a/b/x.json"), "{\n  \"k\": \"v\"\n}");
    EXPECT_EQ(read_bytes(game / "..b.json"), "{\n  \"k\": \"v\"\n}");
}

TEST(ApplyOutputs, HostileFileTextsWriteNothing) {
    TempDir scratch;
    // The game folder sits inside scratch, so a snapshot of scratch also catches any write that
    // lands beside the game folder.
    const fs::path game = scratch / "game";
    scratch.write("game/mods/kvtr_cheats.nrm", "");
    scratch.write("game/mod_config/kvtr_cheats.json", R"({"storage": {"all_keys": "On"}})");
    // Every text here sorts before the settings file and mods.json, so it is the first file
    // handled and the command writes nothing at all.
    for (const char* file :
         {"/abs.json", "c:x.json", "C:\\x.json", "../x.json", "a/../x.json", "..", "a/..", "",
          "\\x.json", "\\\\server\\x.json", "mod_config/../../x.json"}) {
        const Snapshot before = snapshot(scratch.path());
        EXPECT_EQ(apply_outputs(
                      game, {set_op(file, "k", "v"), edit_op("mods.json", "enabled_mods", {"x"})})
                      .error(),
                  std::string("File path \"") + file +
                      "\" must be a relative path under the output folder.");
        EXPECT_EQ(snapshot(scratch.path()), before) << file;
    }
    // Also checks that nothing was written at the root of the file system.
    EXPECT_FALSE(fs::exists("/abs.json"));
}

// A NUL cut "controls.json\0x" short to controls.json and rewrote its keyboard section; every
// control character in a file text is now refused like "..", before anything is written.
TEST(ApplyOutputs, FileTextsWithControlCharactersWriteNothing) {
    using namespace std::string_literals;
    TempDir scratch;
    const fs::path game = scratch / "game";
    install(scratch, {});
    scratch.write("game/mods/kvtr_cheats.nrm", "");
    scratch.write("game/controls.json", R"({"keyboard": {"a": []}})");
    for (const std::string& file :
         {"controls.json\0x"s, "mods.json\0.evil"s, "a\x1B.json"s, "a\a.json"s, "a\n.json"s}) {
        const Snapshot before = snapshot(scratch.path());
        // The expected message holds the whole text, control characters included, and the snapshot
        // shows controls.json and mods.json untouched.
        EXPECT_EQ(apply_outputs(game, {set_op("zz.json", "k", "v"), set_op(file, "keyboard", "x")})
                      .error(),
                  "File path \"" + file + "\" must be a relative path under the output folder.");
        // PrintToString shows the control characters escaped when the check fails.
        EXPECT_EQ(snapshot(scratch.path()), before) << ::testing::PrintToString(file);
    }
}

// Each piece of a key path is one level of nesting in the written file. A path the reader could
// not take back is refused before anything is written; the deepest allowed one, even as a list
// edit in a mod's settings file (which adds "storage" and the list), writes a file that the next
// save reads again.
TEST(ApplyOutputs, KeyPathsStayWithinWhatTheReaderTakesBack) {
    TempDir game;
    install(game, {"kvtr_cheats"});
    const Snapshot before = snapshot(game.path());
    // The message gives the limit as 126, so these checks expect kMaxKeyPathPieces to be 126. A
    // path far past the limit is refused the same way, with its own count.
    for (const std::size_t pieces : {kMaxKeyPathPieces + 1, std::size_t{60000}}) {
        EXPECT_EQ(
            apply_outputs(game.path(), {set_op("deep.json", testing::dotted_path(pieces), "v")})
                .error(),
            "Key path for \"deep.json\" has " + std::to_string(pieces) +
                " parts; at most 126 are allowed.");
        EXPECT_EQ(snapshot(game.path()), before);
    }

    // The list edit is at the limit, and the mod settings kind adds storage and the list as two
    // further levels. The set has leading and trailing dots around the same number of pieces.
    const std::vector<WriteOp> deepest = {
        edit_op("mod_config/kvtr_cheats.json", testing::dotted_path(kMaxKeyPathPieces), {"x"}),
        set_op("deep.json", "." + testing::dotted_path(kMaxKeyPathPieces) + "..",
               "v"),  // empty pieces don't count
    };
    ASSERT_TRUE(apply_outputs(game.path(), deepest).has_value());
    // The second run reads the files the first one wrote, so it fails if the reader cannot take
    // back a path at the limit.
    EXPECT_TRUE(apply_outputs(game.path(), deepest).has_value());  // read back and written again
    EXPECT_TRUE(parse_json(read_bytes(game / "mod_config/kvtr_cheats.json")).has_value());
}

// A failure part-way, whatever its kind: every file stays as it was (the files sorted before the
// failing one too), the message names what failed, and no temporary file is left behind.
TEST(ApplyOutputs, AFailingFileLeavesEveryFileAsItWas) {
    // Lays out three installed registry mods, two settings files, a plain file and a file in a
    // subfolder, each with content that a failed run must leave as it is.
    const auto lay_out = [](const TempDir& game) {
        install(game, {"kvtr_better_hud", "kvtr_cheats", "kvtr_skip_startup"});
        game.write("mod_config/kvtr_cheats.json", R"({"storage": {"all_keys": "On"}})");
        game.write("mod_config/kvtr_skip_startup.json", R"({"storage": {"x": 1}})");
        game.write("profile.json", R"({"name": "old"})");
        game.write("video/settings.json", R"({"keep": 1})");
    };
    // Operations that, without the failure, would write new files in new folders (config/a.json,
    // zz/new.json), the mods list and both plain files, at places before and after the failing
    // file in byte order.
    const std::vector<WriteOp> common = {
        set_op("config/a.json", "x", "1", "number"),
        edit_op("mods.json", "enabled_mods", {"kvtr_skip_startup"}, {"kvtr_cheats"}),
        set_op("profile.json", "volume", "5", "number"),
        set_op("video/settings.json", "fps", "60", "number"),
        set_op("zz/new.json", "a", "b"),
    };
    struct Case {
        const char* name;
        std::string failing;  // the file text that fails, also its path under the game folder
        // Damages the freshly laid out folder so that handling the failing file goes wrong in the
        // case's way.
        std::function<void(const TempDir&)> break_it;
        std::string message_path;  // relative to the game folder
        std::string reason;
    };
    // In the temporary-file case, a folder named profile.tmp makes that write fail, and the
    // message names profile.tmp. In the rename case, a folder stands where the settings file is to
    // be replaced, and the message gives EISDIR.
    const Case cases[] = {
        {"invalid JSON", "profile.json",
         [](const TempDir& game) { game.write("profile.json", "{\"name\": }"); }, "profile.json",
         parse_json("{\"name\": }").error()},
        {"not UTF-8", "profile.json",
         [](const TempDir& game) { game.write("profile.json", "{\"name\": \"\xC0\"}"); },
         "profile.json", "stream did not contain valid UTF-8"},
        {"a folder where the file should be", "profile.json",
         [](const TempDir& game) {
             fs::remove(game / "profile.json");
             game.write("profile.json/inside.txt", "x");
         },
         "profile.json", os_message(EISDIR)},
        {"a regular file where a folder is needed", "profile/x.json",
         [](const TempDir& game) { game.write("profile", "a file"); }, "profile/x.json",
         os_message(ENOTDIR)},
        {"the temporary file cannot be written", "profile.json",
         [](const TempDir& game) { fs::create_directories(game / "profile.tmp"); }, "profile.tmp",
         os_message(EISDIR)},
        {"the rename fails", "mod_config/kvtr_cheats.json",
         [](const TempDir& game) {
             fs::remove(game / "mod_config/kvtr_cheats.json");
             game.write("mod_config/kvtr_cheats.json/inside.txt", "x");
         },
         "mod_config/kvtr_cheats.json", os_message(EISDIR)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WriteOp> ops = common;
        // The failing file's operation is appended last, but the plan sorts files, so it is
        // handled among the others.
        ops.push_back(set_op(c.failing, "k", "v"));

        TempDir game;
        lay_out(game);
        c.break_it(game);
        const Snapshot before = snapshot(game.path());
        // The message is the full path of what failed, then the reason.
        EXPECT_EQ(apply_outputs(game.path(), ops).error(),
                  (game / c.message_path).string() + ": " + c.reason);
        const Snapshot after = snapshot(game.path());
        Snapshot files_after = after;
        Snapshot files_before = before;
        // Folders made for the new files may stay; every file is as it was.
        std::erase_if(files_after, [](const auto& entry) { return entry.second == "<folder>"; });
        std::erase_if(files_before, [](const auto& entry) { return entry.second == "<folder>"; });
        EXPECT_EQ(files_after, files_before);
        // A .tmp folder is allowed, since the temporary-file case makes one itself; only a .tmp
        // file counts as left behind.
        for (const auto& [path, bytes] : after) {
            EXPECT_FALSE(path.ends_with(".tmp") && bytes != "<folder>") << path << " left behind";
        }
    }
}

// A second run on the files the first one wrote gives the same bytes, reset and list edits
// included. profile.json's tags go from [b, a] to [a, c]: b is removed, a is already there and
// keeps its place, and c is appended.
TEST(ApplyOutputs, SameOperationsTwiceGiveTheSameFiles) {
    TempDir game;
    install(game, {"kvtr_cheats", "kvtr_better_hud", "kvtr_debug", "alpha"});
    game.write("mod_config/kvtr_cheats.json",
               R"({"mod_version": "0.9", "storage": {"all_keys": "On", "mine": 1}, "x": 2})");
    game.write("mods.json", R"({"enabled_mods": ["alpha"]})");
    game.write("profile.json", R"({"tags": ["b", "a"], "name": "p"})");
    const std::vector<WriteOp> ops = {
        set_op("mod_config/kvtr_cheats.json", "all_weapons", "On"),
        set_op("mod_config/kvtr_better_hud.json", "storage.hud_scale", "1.5", "number"),
        edit_op("mods.json", "enabled_mods", {"kvtr_debug"}, {"kvtr_cheats"}),
        edit_op("profile.json", "tags", {"c", "a"}, {"b"}),
        set_op("profile.json", "volume", "-3", "number"),
    };
    ASSERT_TRUE(apply_outputs(game.path(), ops).has_value());
    const Snapshot first = snapshot(game.path());
    ASSERT_TRUE(apply_outputs(game.path(), ops).has_value());
    EXPECT_EQ(snapshot(game.path()), first);
    EXPECT_EQ(parse_file(game / "profile.json"),
              Json::parse(R"({"name": "p", "tags": ["a", "c"], "volume": -3})"));
}

TEST(ApplyOutputsCommand, RepliesNullOrOneText) {
    TempDir game;
    // An Environment with nothing set is enough here, since the folder comes from outputRoot.
    const Dispatcher dispatcher(Environment{});
    const auto names = Dispatcher::command_names();
    EXPECT_NE(std::find(names.begin(), names.end(), "apply_outputs"), names.end());

    // The successful reply is the JSON text null. With type bool, "on" becomes true in the written
    // file.
    const auto ok = dispatcher.dispatch("apply_outputs",
                                        Json{{"outputRoot", game.path().string()},
                                             {"ops", Json::parse(R"([{"file": "a.json", "path": "k",
                                                       "value": "on", "type": "bool"}])")}});
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE(ok->success);
    EXPECT_EQ(ok->json, "null");
    EXPECT_EQ(read_bytes(game / "a.json"), "{\n  \"k\": true\n}");

    // A failure replies with the message as a JSON string and success false.
    const auto failed = dispatcher.dispatch("apply_outputs",
                                            Json{{"outputRoot", game.path().string()},
                                                 {"ops", Json::parse(R"([{"file": "/a.json"}])")}});
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(failed->json,
              R"("File path \"/a.json\" must be a relative path under the output folder.")");
}

// outputRoot is checked before ops, so when both are wrong only outputRoot is named. An error
// inside ops gives the element's index and field, ops[0].file. A missing key gets its own message.
TEST(ApplyOutputsCommand, ReadsOutputRootFirstThenOps) {
    const Dispatcher dispatcher(Environment{});
    struct Case {
        const char* args;
        const char* key;
        const char* reason;
    };
    const Case cases[] = {
        {R"({})", "outputRoot", "command apply_outputs missing required key outputRoot"},
        {R"({"ops": 5, "outputRoot": 1})", "outputRoot",
         "invalid type: integer `1`, expected a string"},
        {R"({"outputRoot": "/nowhere"})", "ops", "command apply_outputs missing required key ops"},
        {R"({"outputRoot": "/nowhere", "ops": [{"file": 1}]})", "ops",
         "ops[0].file: invalid type: integer `1`, expected a string"},
    };
    for (const Case& c : cases) {
        const auto result = dispatcher.dispatch("apply_outputs", Json::parse(c.args));
        ASSERT_TRUE(result.has_value());
        EXPECT_FALSE(result->success);
        EXPECT_EQ(result->json, "\"invalid args `" + std::string(c.key) +
                                    "` for command `apply_outputs`: " + c.reason + "\"")
            << c.args;
    }
    // None of the refused calls made the /nowhere folder.
    EXPECT_FALSE(fs::exists("/nowhere"));
}

}  // namespace
}  // namespace tunewright
