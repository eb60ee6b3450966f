// The JSON writer writes what the JSON library would for the same values, pretty-printed or on
// one line: escapes, ill-formed UTF-8 made U+FFFD, numbers, empty objects and arrays.
#include "programs/common/json_writer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using NavmarkCli::JsonWriter;

// The same document through the writer and through the library.
void WriteSample(JsonWriter& json) {
    json.BeginObject();
    // The last two characters are a two-byte run gone well: 0x01 and 0x1f have no short escape,
    // 0x7f is a control character that JSON lets through bare, and the closing three bytes are
    // U+202E.
    json.Member("text", "Caf\xc3\xa9 \"quoted\" \\ \b\f\n\r\t\x01\x1f\x7f \xe2\x80\xae");
    // The literal is split because a hex escape takes every hex digit after it: unsplit, \xff and
    // the b would be one escape. In turn: a byte never valid, a lead byte alone, a three-byte
    // sequence cut short, a surrogate (U+D800), and a code point above U+10FFFF.
    json.Member("ill-formed", "a\xff"
                              "b\xc3"
                              "c\xe2\x80"
                              "d\xed\xa0\x80"
                              "e\xf4\x90\x80\x80");
    json.Member("cut at the end", "z\xe2\x82");
    json.Member("int", -12);
    // This is 2^53 + 1, the first whole number a double can't hold; a detour through double would
    // print ...992.
    json.Member("big", 9'007'199'254'740'993LL);
    json.Member("real", 1.5);
    // The library keeps the fraction, 30.0, so the writer may not shorten it to 30.
    json.Member("whole real", 30.0);
    json.Member("small real", 0.1);
    json.Member("yes", true);
    json.Key("none");
    json.Null();
    json.Key("empty object");
    json.BeginObject();
    json.EndObject();
    json.Key("empty array");
    json.BeginArray();
    json.EndArray();
    json.Key("list");
    json.BeginArray();
    json.String("one");
    json.BeginObject();
    json.Member("nested", 2);
    json.Key("deeper");
    json.BeginArray();
    json.Number(3LL);
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.EndObject();
}

// The ordered type keeps members as listed here, in the order WriteSample writes them; plain json
// would sort the keys and the texts would differ.
nlohmann::ordered_json Sample() {
    using json = nlohmann::ordered_json;
    // Braced pairs that start with a string become object members. The empty object and empty
    // array are named outright, since bare braces can't tell one from the other.
    return {{"text", "Caf\xc3\xa9 \"quoted\" \\ \b\f\n\r\t\x01\x1f\x7f \xe2\x80\xae"},
            {"ill-formed", "a\xff"
                           "b\xc3"
                           "c\xe2\x80"
                           "d\xed\xa0\x80"
                           "e\xf4\x90\x80\x80"},
            {"cut at the end", "z\xe2\x82"},
            {"int", -12},
            {"big", 9'007'199'254'740'993LL},
            {"real", 1.5},
            {"whole real", 30.0},
            {"small real", 0.1},
            {"yes", true},
            {"none", nullptr},
            {"empty object", json::object()},
            {"empty array", json::array()},
            {"list", json::array({"one", {{"nested", 2}, {"deeper", {3}}}})}};
}

// The parameter is the indent, handed unchanged to the writer and to dump, where a negative one
// means a single line.
class JsonWriterTest : public testing::TestWithParam<int> {};

TEST_P(JsonWriterTest, WritesWhatTheJsonLibraryWrites) {
    std::string strOut;
    JsonWriter json(strOut, GetParam());
    WriteSample(json);
    // The false leaves non-ASCII text as UTF-8, and the replace handler turns ill-formed bytes
    // into U+FFFD, where the default one would throw.
    EXPECT_EQ(strOut,
              Sample().dump(GetParam(), ' ', false, nlohmann::json::error_handler_t::replace));
}

INSTANTIATE_TEST_SUITE_P(Indents, JsonWriterTest, testing::Values(-1, 2, 4),
                         [](const auto& paramInfo) {
                             // A test name can't hold a minus sign, so -1 gets a word; 2 gives
                             // Indent2.
                             return paramInfo.param < 0
                                        ? std::string("OneLine")
                                        : "Indent" + std::to_string(paramInfo.param);
                         });

} // namespace
