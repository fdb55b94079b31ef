// JSON strings are valid UTF-8 whatever bytes they are made from; values built with nlohmann/json
// are written in the reports' one form.
#include "json.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "gauge_test.h"
#include "script.h"

namespace {

struct Quoted {
    const char* name;
    std::string_view bytes;
    const char* json;
};

using namespace std::string_view_literals;

const Quoted kQuoted[] = {
    {"ascii", "Vsi 1", R"("Vsi 1")"},
    {"escapes", "\"\\\n\r\t\x01\x1f", R"("\"\\\n\r\t\u0001\u001f")"},
    {"nul", "a\0b"sv, R"("a\u0000b")"},
    {"del_passes", "\x7f", "\"\x7f\""},
    {"two_bytes", "\xC3\xA9", "\"\xC3\xA9\""},                   // U+00E9
    {"three_bytes", "\xE2\x82\xAC", "\"\xE2\x82\xAC\""},         // U+20AC
    {"four_bytes", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},  // U+1F600
    {"last_code_point", "\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},
    {"byte_ff", "\xFF", R"("\ufffd")"},
    {"byte_ff_in_a_word",
     "a\xFF"
     "b",
     R"("a\ufffdb")"},
    {"stray_continuation", "\x80\xBF", R"("\ufffd\ufffd")"},
    {"overlong_two_bytes", "\xC0\xAF", R"("\ufffd\ufffd")"},
    {"overlong_three_bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
    {"overlong_four_bytes", "\xF0\x80\x80\xAF", R"("\ufffd\ufffd\ufffd\ufffd")"},
    {"surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
    {"beyond_last_code_point", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    {"lead_f5", "\xF5\x80\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    {"cut_short_before_ascii",
     "\xE2\x82"
     "A",
     R"("\ufffd\ufffdA")"},
    {"cut_short_at_the_end", "a\xF0\x9F\x98", R"("a\ufffd\ufffd\ufffd")"},
    {"lead_before_lead", "\xC3\xC3\xA9", "\"\\ufffd\xC3\xA9\""},
};

class JsonQuote : public testing::TestWithParam<Quoted> {};

TEST_P(JsonQuote, PassesUtf8AndReplacesEveryOtherByte) {
    EXPECT_EQ(host::json::quote(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(All, JsonQuote, testing::ValuesIn(kQuoted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonQuote, AnAliasThatIsNotUtf8ShowsAsReplacementCharacters) {
    host::Host host;
    host::ScriptRunner runner(host, {FIXTURE_DIR});
    std::ostringstream out;
    runner.run_line("load HostFixture.gau", out);
    runner.run_line("place Third as \xFF\xFE", out);
    runner.run_line("show \xFF\xFE", out);
    EXPECT_NE(out.str().find(R"("alias":"\ufffd\ufffd")"), std::string::npos) << out.str();
}

// Numbers as number() writes them (shortest, scientific when shorter, no ".0"), where
// nlohmann's own dump() would write another text.
struct Written {
    const char* name;
    host::json::Value value;
    const char* json;
};

class JsonWrite : public testing::TestWithParam<Written> {};

TEST_P(JsonWrite, KeepsTheReportsForm) {
    EXPECT_EQ(host::json::write(GetParam().value), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    All, JsonWrite,
    testing::Values(Written{"integral_double", 5.0, "5"}, Written{"negative_zero", -0.0, "0"},
                    Written{"small_scientific", 0.0001, "1e-04"},
                    Written{"large_scientific", 1e15, "1e+15"}, Written{"fraction", 29.92, "29.92"},
                    Written{"not_a_number", std::nan(""), "null"},
                    Written{"infinity", std::numeric_limits<double>::infinity(), "null"},
                    Written{"unsigned", std::uint64_t{18446744073709551615u},
                            "18446744073709551615"},
                    Written{"negative_integer", -12, "-12"},
                    Written{"string_escapes", "\b\f\xFF", R"("\u0008\u000c\ufffd")"},
                    Written{"members_in_order",
                            host::json::Value{{"z", true}, {"a", nullptr}, {"m", {1, 2.5, "x"}}},
                            R"({"z":true,"a":null,"m":[1,2.5,"x"]})"},
                    Written{"empty_containers",
                            host::json::Value{{"o", host::json::Value::object()},
                                              {"a", host::json::Value::array()}},
                            R"({"o":{},"a":[]})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
