// The one number grammar of scripts (and, in tests/render/panel_test.cpp, of panel files), and
// the ranges a script's coordinates and counts are checked against before any arithmetic.
#include "numbers.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "gauge_test.h"
#include "number_cases.h"
#include "script.h"

namespace {

using number_cases::WholeNumber;

// Each parameter is one whole-number text, with the value it should read as where a signed number
// is written and where an unsigned one is written, or no value where that place must refuse it.
// The fixture runs single script lines against a fresh host for each case.
class ScriptNumbers : public testing::TestWithParam<WholeNumber> {
  protected:
    // Runs one line; the error's message, or "" when it ran.
    std::string run(const std::string& line) {
        // The stream only satisfies run_line; what a line prints is not checked here.
        std::ostringstream out;
        try {
            runner_.run_line(line, out);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "";
    }

    // Both parts of the message must appear: the range the place allows, and the text exactly as
    // written in quotes, so a message that names the wrong range or echoes a reformatted number
    // fails.
    void expect_refused(const std::string& line, const std::string& range) {
        const std::string got = "got \"" + std::string(GetParam().text) + "\"";
        const std::string message = run(line);
        EXPECT_NE(message.find("expected a whole number from " + range), std::string::npos)
            << line << ": " << message;
        EXPECT_NE(message.find(got), std::string::npos) << line << ": " << message;
    }

    host::Host host_;
    // No directories are given, unlike ScriptRanges, because these lines load no files.
    host::ScriptRunner runner_{host_, {}};
};

// A selection id may be negative, a token may not. Quoted, so that the empty text is a word.
TEST_P(ScriptNumbers, ReadTheSameWhereverAWholeNumberIsWritten) {
    const WholeNumber& c = GetParam();
    const std::string text = std::string("\"") + c.text + "\"";
    if (c.where_signed) {
        // select keeps a signed 32-bit selection, so the host must hold exactly the case's signed
        // reading.
        EXPECT_EQ(run("select " + text), "");
        EXPECT_EQ(host_.selection(), *c.where_signed);
    } else {
        expect_refused("select " + text, "-2147483648 to 2147483647");
    }
    if (c.where_unsigned) {
        // set writes 5 to the variable the text names; reading back through the expected id as
        // uint32_t shows the text reached that same variable.
        EXPECT_EQ(run("set " + text + " 5"), "");
        EXPECT_EQ(host_.variables().get(static_cast<std::uint32_t>(*c.where_unsigned)), 5);
    } else {
        expect_refused("set " + text + " 5", "1 to 4294967295");
    }
}

// Each case's name becomes its test name, so the names in kWholeNumbers must be distinct and
// usable as gtest names.
INSTANTIATE_TEST_SUITE_P(All, ScriptNumbers, testing::ValuesIn(number_cases::kWholeNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptValues, ParseEveryFormScriptsUse) {
    struct Case {
        const char* text;
        double value;
    };
    // A leading zero still reads as decimal (074 is 74). Hex is unsigned and reaches 64 bits, and
    // 0xFFFFFFFFFFFFFFFF is compared as the double it rounds to, 2^64.
    const Case good[] = {
        {"12", 12},
        {"074", 74},
        {"-2600.78", -2600.78},
        {".5", 0.5},
        {"-1e3", -1000},
        {"0x2345", 0x2345},
        {"0xFFFFFFFF", 4294967295.0},
        {"0xFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"inf", INFINITY},
        {"-inf", -INFINITY},
    };
    for (const Case& c : good) EXPECT_EQ(host::parse_value(c.text), c.value) << c.text;
    // nan is checked apart from the table because a NaN never compares equal to itself.
    EXPECT_TRUE(std::isnan(host::parse_value("nan")));
    // Refused: surrounding spaces, a plus sign, signed or fractional hex, hex past 64 bits, a
    // decimal past the double range (1e400), a bare exponent or sign, and any spelling of inf or
    // nan but lowercase inf, -inf and nan.
    for (const char* bad : {"",
                            "abc",
                            "0x",
                            "0xZZ",
                            "1.5.2",
                            "12 ",
                            " 12",
                            "+1",
                            "-0x10",
                            "0x-1",
                            "0x+1",
                            "0x1.8",
                            "0x10000000000000000",
                            "1e400",
                            "1e",
                            "-",
                            "NaN",
                            "infinity",
                            "+inf",
                            "-nan",
                            "1,5"})
        EXPECT_THROW(host::parse_value(bad), std::invalid_argument) << bad;
}

// --- Coordinates and counts ------------------------------------------------------------------

class ScriptRanges : public testing::Test {
  protected:
    std::string error_of(const std::string& line) {
        std::ostringstream out;
        try {
            runner_.run_line(line, out);
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
        return "";
    }

    host::Host host_;
    // FIXTURE_DIR is where the load line below finds HostFixture.gau.
    host::ScriptRunner runner_{host_, {FIXTURE_DIR}};
};

TEST_F(ScriptRanges, CoordinatesAndCountsOutsideTheirRangesAreRefused) {
    // The gauge must be loaded and placed first, since drag, click, help and service all name the
    // placed Kinds.
    EXPECT_EQ(error_of("load HostFixture.gau"), "");
    EXPECT_EQ(error_of("place Kinds"), "");
    struct Case {
        const char* line;
        const char* message;  // "" when the line runs
    };
    // Coordinates are held to 16-bit signed, drag steps to 1..100000, hold to 0..100000, update to
    // 0..1000000, service's value to 32-bit signed and fail's to 1..4294967295. The third case
    // shows both ends of the coordinate range run.
    const Case cases[] = {
        {"drag Kinds 10 160 1000000000 160 3", "from -32768 to 32767 (decimal, or 0x hex without sign), got \"1000000000\""},
        {"drag Kinds 10 160 10 -32769 3", "got \"-32769\""},
        {"drag Kinds -32768 -32768 32767 32767 3", ""},
        {"drag Kinds 10 160 10 170 0", "from 1 to 100000"},
        {"drag Kinds 10 160 10 170 100001", "from 1 to 100000"},
        {"click Kinds 32768 0", "from -32768 to 32767"},
        {"click Kinds 5 5 hold -1", "from 0 to 100000"},
        {"click Kinds 5 5 hold 100001", "from 0 to 100000"},
        {"help Kinds 0 -40000", "from -32768 to 32767"},
        {"update 1000001", "from 0 to 1000000"},
        {"update -1", "from 0 to 1000000"},
        {"service Kinds 2147483648", "from -2147483648 to 2147483647"},
        {"fail 0x100000000", "from 1 to 4294967295"},
    };
    for (const Case& c : cases) {
        const std::string message = error_of(c.line);
        // An empty expected message means the line must run; otherwise only that part of the
        // message is matched.
        if (*c.message == '\0')
            EXPECT_EQ(message, "") << c.line;
        else
            EXPECT_NE(message.find(c.message), std::string::npos) << c.line << ": " << message;
    }
}

// The host's own drag takes any ints: the points between are worked out in 64 bits and the
// point a callback receives, relative to its area at y 150, is held to the ints.
TEST(DragExtremes, PointsBetweenAndRelativePointsNeverOverflow) {
    host::Host host;
    host::Gauge& kinds =
        host.place(host.load(gauge_test::fixture_path("HostFixture")), "Kinds", "Kinds");
    // The log is cleared first so only this drag's events come back; each key event's id less the
    // fixture's drag base is the relative y the callback reported.
    const auto drag_reports = [&](int y1, int steps) {
        host.take_events();
        host.drag(kinds, 10, 160, 10, y1, steps);
        std::vector<std::uint32_t> relative_y;
        for (const auto& e : host.take_events().key_events)
            relative_y.push_back(e.id - 0x30000u);  // the fixture's drag event + relative y
        return relative_y;
    };
    // Negative relative values wrap the same way the uint32 event id does, so expected values pass
    // through the same cast.
    const auto as_event = [](long long relative) { return static_cast<std::uint32_t>(relative); };
    // From y 160 to INT_MAX in 3 steps each step is (2147483647 - 160) / 3 = 715827829, summed in
    // 64 bits; relative to the area at y 150, points read 10, 10 + 715827829, 10 + 1431655658 and
    // finally INT_MAX - 150.
    EXPECT_EQ(drag_reports(INT_MAX, 3),
              (std::vector<std::uint32_t>{as_event(10), as_event(715827829 + 10),
                                          as_event(1431655658 + 10), as_event(INT_MAX - 150LL)}));
    // From 160 to INT_MIN in 2 steps the middle point is 160 - 1073741904; the end point less 150
    // would fall below INT_MIN, so it is held there.
    EXPECT_EQ(drag_reports(INT_MIN, 2),
              (std::vector<std::uint32_t>{as_event(10), as_event(160 - 1073741904 - 150),
                                          as_event(INT_MIN)}));  // held to the ints
}

}  // namespace
