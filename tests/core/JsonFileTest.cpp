#include <gtest/gtest.h>

#include <string_view>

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
        const Json ours = ParseJsonText(text, "t", error);
        EXPECT_TRUE(error.empty()) << text << ": " << error;
        EXPECT_EQ(ours, Json::parse(text)) << text;
        // Keys in the same order as the library's own objects keep them.
        EXPECT_EQ(ours.dump(), nlohmann::json::parse(text).dump()) << text;
    }
}

// The same kinds (a library keeps signed, unsigned and float numbers apart) and values,
// all the way down.
void ExpectSameKinds(const Json& ours, const nlohmann::json& theirs, const std::string& text) {
    ASSERT_EQ(static_cast<int>(ours.type()), static_cast<int>(theirs.type())) << text;
    if (ours.is_array())
        for (size_t i = 0; i < ours.size(); ++i) ExpectSameKinds(ours[i], theirs[i], text);
    if (ours.is_object())
        for (const auto& [key, value] : theirs.items()) ExpectSameKinds(ours.at(key), value, text);
}

// Text our own tools write is read by a quicker reader, the rest by the library: at every
// edge between the two (escapes, other scripts, numbers too large for one kind or any,
// spacing) the document, or the error, must be the library's own.
TEST(JsonFile, TextAtTheEdgesOfThePlainReaderReadsAsTheLibraryReadsIt) {
    const char* good[] = {
        " \t\r\n[ 1 ,\t2 ]\n",
        "-0",
        "[0, -0, 0.0, -0.0, 1E5, 1e+5, 2.5e-3, 1.7976931348623157e308, 5e-324]",
        "[999999999999999999, -999999999999999999, 9223372036854775807, "
        "9223372036854775808, -9223372036854775808, -9223372036854775809, "
        "18446744073709551615, 18446744073709551616]",
        "[0.1, 0.30000000000000004, 123456789.123456789, 3.141592653589793238462643]",
        R"(["tab\tquote\"slash\\", "\u00e9\ud83d\ude00", "caf\u00e9", "\/"])",
        "[\"caf\xc3\xa9\", \"\x7f\"]",
        R"({ "": "", " ": [], "a b": { "": 0 } })",
        "true",
        "null",
        "\xef\xbb\xbf[1]",
    };
    for (const char* text : good) {
        std::string error;
        const Json ours = ParseJsonText(text, "t", error);
        ASSERT_TRUE(error.empty()) << text << ": " << error;
        const nlohmann::json theirs = nlohmann::json::parse(text);
        ExpectSameKinds(ours, theirs, text);
        EXPECT_EQ(ours.dump(), theirs.dump()) << text;
    }
    const char* bad[] = {
        "[1,]",      "{\"a\": 1,}", "01",         "[1.]",       "-",     "[.5]", "[1e]",
        "truex",     "[1 2]",       "[\"a\\x\"]", "[\"\x01\"]", "{} x",  "[-]",  "[+1]",
        "{\"a\" 1}", "[1e999]",     "[\"\xff\"]", "{1: 2}",     "[nul]", "[1]]", "/* c */ 1",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_TRUE(ParseJsonText(text, "bad.json", error).is_discarded()) << text;
        std::string theirs;
        try {
            [[maybe_unused]] const Json parsed = Json::parse(text);
        } catch (const Json::exception& e) {
            theirs = std::string("bad.json: not valid JSON: ") + e.what();
        }
        EXPECT_EQ(error, theirs) << text;
    }
}

// Objects keep their keys in one sorted list; edited key by key they must still answer as
// the library's tree-based objects do.
TEST(JsonFile, ObjectsEditedKeyByKeyMatchTheLibrarysObjects) {
    Json ours = Json::object();
    nlohmann::json theirs = nlohmann::json::object();
    const char* keys[] = {"m", "c", "x", "a", "c", "z", "b", "m"};
    int n = 0;
    for (const char* key : keys) {
        ours[key] = n;
        theirs[key] = n++;
    }
    ours.emplace("a", -1);  // an existing key is kept
    theirs.emplace("a", -1);
    ours.erase("x");
    theirs.erase("x");
    ours.erase(ours.find("z"));
    theirs.erase(theirs.find("z"));
    ours.update(Json{{"d", 9}, {"b", 8}});
    theirs.update(nlohmann::json{{"d", 9}, {"b", 8}});
    EXPECT_EQ(ours.dump(), theirs.dump());
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours.contains(std::string_view("d")));
    EXPECT_FALSE(ours.contains("x"));
    EXPECT_EQ(ours.at("m"), 7);
    EXPECT_THROW(static_cast<void>(ours.at("nope")), Json::out_of_range);
    EXPECT_EQ(ours.value("c", 0), 4);
    EXPECT_EQ(Json::parse(ours.dump()), ours);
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
