#include <gtest/gtest.h>

#include "platform/core/JsonFile.h"

namespace hw {
namespace {

// Our parser builds its own document (lists sized once); it must hold exactly what the
// library's parser makes of the same text, whatever nests in what.
TEST(JsonFile, DocumentsHoldWhatTheLibraryParses) {
    const char* texts[] = {
        "7",
        "\"text\"",
        "[]",
        "{}",
        "[1, 2.5, -3, true, null, \"s\"]",
        "[[1, 2], [], [[3], [4, [5, 6]]], 7]",
        R"([{ "a": [1, { "b": [] }] }, [{ "c": 2 }], { "d": { "e": [3, 4] } }])",
        R"({ "x": [[0, 1], [2]], "y": { "z": [{ "w": [[]] }] }, "v": "end" })",
        R"({ "k": 1, "k": [2, 3], "j": { "k": 4, "k": 5 } })",  // a repeated key keeps its last
                                                                // value
        R"({ "objects": [ { "name": "A", "position": [1, 2, 3],
             "components": [ { "type": "T", "list": [[1], [2, 3]] } ], "children": [] } ] })",
    };
    for (const char* text : texts) {
        std::string error;
        const nlohmann::json ours = ParseJsonText(text, "t", error);
        EXPECT_TRUE(error.empty()) << text << ": " << error;
        EXPECT_EQ(ours, nlohmann::json::parse(text)) << text;
    }
}

TEST(JsonFile, BadTextIsAnErrorNamingTheSource) {
    for (const char* text : {"", "[1, 2", "{ \"a\": }", "[1] 2", "{ \"a\" 1 }", "[1e999]"}) {
        std::string error;
        EXPECT_TRUE(ParseJsonText(text, "bad.json", error).is_discarded()) << text;
        EXPECT_EQ(error.rfind("bad.json: not valid JSON: ", 0), 0u) << text << ": " << error;
    }
}

}  // namespace
}  // namespace hw
