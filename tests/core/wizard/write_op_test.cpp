/*
 * Tests reading a WriteOp from the JSON the page sends and writing it back in the page's shape.
 * from_page turns the JSON into a node, reads it into a default WriteOp, and hands back the
 * reader's error text unchanged on failure. The cases check that null and missing fields stay
 * absent, that unknown keys are ignored, that wrong types give exact messages, and that
 * is_list_edit depends only on whether add or remove is present.
 */
#include "core/wizard/write_op.hpp"

#include <gtest/gtest.h>

#include "core/base/json_record.hpp"

namespace tunewright {
namespace {

Result<WriteOp> from_page(const Json& json) {
    WriteOp op;
    if (auto ok = read_value(to_node(json), op); !ok) {
        return fail(ok.error());
    }
    return op;
}

TEST(WriteOpFromPage, NullAndMissingAreAbsentUnknownKeysIgnored) {
    // "note" is not a WriteOp field, so this case shows unknown keys are skipped rather than
    // refused.
    const auto op = from_page(Json::parse(R"({"file": "mods.json", "path": "enabled_mods",
        "value": null, "add": ["kvtr_cheats"], "remove": null, "note": 5})"));
    ASSERT_TRUE(op.has_value()) << op.error();
    EXPECT_EQ(op->file, "mods.json");
    EXPECT_EQ(op->path, "enabled_mods");
    EXPECT_EQ(op->value, std::nullopt);
    EXPECT_EQ(op->type, std::nullopt);
    EXPECT_EQ(op->add, std::vector<std::string>{"kvtr_cheats"});
    EXPECT_EQ(op->remove, std::nullopt);
    EXPECT_TRUE(op->is_list_edit());
}

TEST(WriteOpFromPage, RefusesWhatIsNotAWriteOp) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message starts with the path of the bad field, as in ".remove[0]". A top-level value
    // that is not an object has no prefix.
    const Case cases[] = {
        {R"({"path": "a"})", "missing field `file`"},
        {R"({"file": null})", ".file: invalid type: null, expected a string"},
        {R"({"file": "a.json", "value": 5})", ".value: invalid type: integer `5`, expected a string"},
        {R"({"file": "a.json", "add": "x"})", ".add: invalid type: string \"x\", expected a sequence"},
        {R"({"file": "a.json", "remove": [1]})", ".remove[0]: invalid type: integer `1`, expected a string"},
        {R"("a.json")", "invalid type: string \"a.json\", expected struct WriteOp"},
    };
    for (const Case& c : cases) {
        const auto op = from_page(Json::parse(c.json));
        ASSERT_FALSE(op.has_value()) << c.json;
        EXPECT_EQ(op.error(), c.message) << c.json;
    }
}

TEST(WriteOpToPage, LeavesAbsentFieldsOutAndKeepsDeclaredOrder) {
    WriteOp set{.file = "mod_config/kvtr_better_hud.json", .path = "hud_scale", .value = "Expanded",
                .type = "string"};
    EXPECT_EQ(to_compact(to_ordered_json(set)),
              R"({"file":"mod_config/kvtr_better_hud.json","path":"hud_scale","value":"Expanded","type":"string"})");
    // An empty add vector is present, not absent, so it is written as [].
    WriteOp edit{.file = "mods.json", .path = "enabled_mods", .add = std::vector<std::string>{},
                 .remove = std::vector<std::string>{"kvtr_cheats"}};
    EXPECT_EQ(to_compact(to_ordered_json(edit)),
              R"({"file":"mods.json","path":"enabled_mods","add":[],"remove":["kvtr_cheats"]})");
    EXPECT_EQ(to_compact(to_ordered_json(WriteOp{.file = "a.json"})), R"({"file":"a.json"})");
}

TEST(WriteOpKinds, AddOrRemoveMakeAListEdit) {
    EXPECT_FALSE((WriteOp{.file = "a", .value = "1"}).is_list_edit());
    // An empty remove still makes a list edit, because only whether the field is present counts.
    EXPECT_TRUE((WriteOp{.file = "a", .remove = std::vector<std::string>{}}).is_list_edit());
    EXPECT_TRUE((WriteOp{.file = "a", .add = std::vector<std::string>{"x"}}).is_list_edit());
}

}  // namespace
}  // namespace tunewright
