/*
 * Tests the text helpers in text_output.h. wsprintfA formats integers and strings and stops at
 * 1024 characters. write_text and write_int_text fill a field of fixed width, or fill it entirely
 * with '-' when the formatted text is too long. write_truncated truncates a double toward zero
 * before formatting, and marks any value whose 32-bit truncation would not give its own integer
 * part. Every write goes into a Field whose guard bytes show any write outside the field or its
 * terminator.
 */
#include "text_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform.h"

namespace {

// A field of `chars` characters inside guard bytes that must survive every write.
struct Field {
    static constexpr char kGuard = '\x5A';
    // The layout is 8 guard bytes, then the field's characters, then its terminating zero, then 8
    // more guard bytes. A Field(5) is 22 bytes, with its text at offsets 8 to 12 and the zero at
    // 13.
    explicit Field(std::size_t chars) : chars(chars), raw(chars + 1 + 16, kGuard) {}
    char* buffer() { return raw.data() + 8; }
    // Reads up to the first zero, so it is only meaningful after a helper has written a terminator
    // inside the field.
    std::string text() { return buffer(); }
    bool guards_intact() const {
        for (std::size_t i = 0; i < 8; ++i)
            if (raw[i] != kGuard || raw[raw.size() - 1 - i] != kGuard) return false;
        return true;
    }
    std::size_t chars;
    std::string raw;
};

struct IntFormatCase {
    const char* format;
    // Four integers are always passed, and the format consumes only as many as it names.
    int a, b, c, d;
    const char* expected;
};

class WsprintfFormats : public testing::TestWithParam<IntFormatCase> {};

TEST_P(WsprintfFormats, MatchTheIntegerFormatter) {
    char out[WSPRINTF_BUFFER];
    const auto& p = GetParam();
    const int n = wsprintfA(out, p.format, p.a, p.b, p.c, p.d);
    EXPECT_STREQ(out, p.expected);
    // The returned count must equal the length of the text, excluding the terminator.
    EXPECT_EQ(n, static_cast<int>(std::string(p.expected).size()));
}

// The width counts the sign: "%03d" of -7 gives "-07". "%u" of -1 reads the same bits as unsigned
// and gives 4294967295.
INSTANTIATE_TEST_SUITE_P(All, WsprintfFormats,
                         testing::Values(IntFormatCase{"1%d%d.%d%d", 2, 3, 4, 5, "123.45"},
                                         IntFormatCase{"1%d%d.%d%d", 15, 15, 15, 15, "11515.1515"},
                                         IntFormatCase{"%3d", 7, 0, 0, 0, "  7"},
                                         IntFormatCase{"%-3d|", 7, 0, 0, 0, "7  |"},
                                         IntFormatCase{"%03d", -7, 0, 0, 0, "-07"},
                                         IntFormatCase{"%d", INT32_MIN, 0, 0, 0, "-2147483648"},
                                         IntFormatCase{"%u", -1, 0, 0, 0, "4294967295"},
                                         IntFormatCase{"%x/%X", 255, 255, 0, 0, "ff/FF"},
                                         IntFormatCase{"%d%%", 50, 0, 0, 0, "50%"},
                                         IntFormatCase{"%c", 'A', 0, 0, 0, "A"}));

TEST(WsprintfStrings, FormatsStringsAndStopsAt1024Characters) {
    char out[WSPRINTF_BUFFER];
    EXPECT_EQ(wsprintfA(out, "[%s]", "ab"), 4);
    EXPECT_STREQ(out, "[ab]");
    const std::string huge(3000, 'x');
    // The 3000-character argument is cut at 1024 characters, and the return value reports 1024,
    // not 3000.
    EXPECT_EQ(wsprintfA(out, "%s", huge.c_str()), 1024);
    EXPECT_EQ(std::string(out), huge.substr(0, 1024));
}

TEST(WriteText, WritesTextsThatFitByteForByte) {
    Field field(5);
    write_text(field.buffer(), field.chars, "%5.2f", 29.92);
    EXPECT_EQ(field.text(), "29.92");
    // An empty text fits any field and leaves just the terminator.
    write_text(field.buffer(), field.chars, "%s", "");
    EXPECT_EQ(field.text(), "");
    write_int_text(field.buffer(), field.chars, "%d", -1234);
    EXPECT_EQ(field.text(), "-1234");
    EXPECT_TRUE(field.guards_intact());
}

TEST(WriteText, MarksTheWholeFieldWhenTheTextDoesNotFit) {
    Field field(5);
    write_text(field.buffer(), field.chars, "%5.2f", 99.995);  // "100.00"
    EXPECT_EQ(field.text(), "-----");
    // NaN formats as "  nan", exactly five characters, so it is written as is rather than marked.
    write_text(field.buffer(), field.chars, "%5.2f", std::nan(""));  // "  nan" fits
    EXPECT_EQ(field.text(), "  nan");
    Field radio(6);
    // Four values of 15 make a 10-character text, which is too long for six characters, so the
    // field is marked.
    write_int_text(radio.buffer(), radio.chars, "1%d%d.%d%d", 15, 15, 15, 15);
    EXPECT_EQ(radio.text(), "------");
    Field huge(3);
    // The text for 1e300 runs to 301 digits, far more than three characters.
    write_text(huge.buffer(), huge.chars, "%.0f", 1e300);
    EXPECT_EQ(huge.text(), "---");
    EXPECT_TRUE(field.guards_intact() && radio.guards_intact() && huge.guards_intact());
}

// A three-character field ("%3d", the airspeed) holds -99 to 999; 2^32 + 5, which the 32-bit
// conversion would wrap to 5, shows the mark.
TEST(WriteTruncatedThreePlaces, WritesValuesThatFitAndMarksTheRest) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{57.9, " 57"},     {-0.6, "  0"},     {999.99, "999"},       {-99.99, "-99"},
                 {1000, "---"},     {-100, "---"},     {4294967301.0, "---"}, {NAN, "---"},
                 {INFINITY, "---"}, {-INFINITY, "---"}};
    for (const auto& c : cases) {
        // A fresh Field for each case keeps one case's mark or digits from showing through in the
        // next.
        Field field(3);
        write_truncated(field.buffer(), field.chars, "%3d", c.value);
        EXPECT_EQ(field.text(), c.text) << c.value;
        EXPECT_TRUE(field.guards_intact()) << c.value;
    }
    // A null buffer must be left alone for write_truncated too, not only for the other helpers.
    write_truncated(nullptr, 3, "%3d", 5);
}

TEST(WriteText, ZeroWidthFieldsAndMissingBuffersTakeNothing) {
    // A field of no characters holds only its terminating zero: every text overflows it.
    Field empty(0);
    write_text(empty.buffer(), empty.chars, "%s", "");
    EXPECT_EQ(empty.text(), "");
    write_text(empty.buffer(), empty.chars, "%d", 7);
    EXPECT_EQ(empty.text(), "");
    write_int_text(empty.buffer(), empty.chars, "%d", 7);
    EXPECT_EQ(empty.text(), "");
    EXPECT_TRUE(empty.guards_intact());
    // Without a buffer the helpers write nothing (the sanitized run reports any access).
    write_text(nullptr, 5, "%d", 1);
    write_int_text(nullptr, 5, "%d", 1);
}

// Whole numbers read off doubles: truncated toward zero, or the mark where truncation would not
// give the value's own integer part.
struct TruncatedCase {
    const char* name;
    double value;
    const char* expected;
};

class WriteTruncated : public testing::TestWithParam<TruncatedCase> {};

TEST_P(WriteTruncated, ShowsTheIntegerPartOrTheMark) {
    Field field(4);
    write_truncated(field.buffer(), field.chars, "%4d", GetParam().value);
    EXPECT_EQ(field.text(), GetParam().expected);
    EXPECT_TRUE(field.guards_intact());
}

// -4294966296 plus 2^32 is 1000, so it too would wrap to a number that fits. -0.5 truncates to 0,
// padded to "   0".
INSTANTIATE_TEST_SUITE_P(
    All, WriteTruncated,
    testing::Values(TruncatedCase{"padded", 850.2, " 850"}, TruncatedCase{"widest", 9999.9, "9999"},
                    TruncatedCase{"too_wide", 10000, "----"},
                    TruncatedCase{"widest_negative", -999.9, "-999"},
                    TruncatedCase{"too_wide_negative", -1000, "----"},
                    TruncatedCase{"minus_half_truncates_to_zero", -0.5, "   0"},
                    // 2^32 + 1000 would wrap to 1000, which fits.
                    TruncatedCase{"wraps_to_a_fitting_number", 4294968296.0, "----"},
                    TruncatedCase{"wraps_below", -4294966296.0, "----"},
                    TruncatedCase{"nan", NAN, "----"}, TruncatedCase{"infinity", INFINITY, "----"}),
    [](const auto& info) { return std::string(info.param.name); });

// Eleven characters hold "-2147483648". Values just inside the int32 range truncate to its ends,
// while 2147483648.0 is marked with eleven dashes instead of wrapping to INT32_MIN.
TEST(WriteTruncated, TakesTheWholeInt32Range) {
    Field field(11);
    write_truncated(field.buffer(), field.chars, "%d", 2147483647.9);
    EXPECT_EQ(field.text(), "2147483647");
    write_truncated(field.buffer(), field.chars, "%d", -2147483648.9);
    EXPECT_EQ(field.text(), "-2147483648");
    write_truncated(field.buffer(), field.chars, "%d", 2147483648.0);
    EXPECT_EQ(field.text(), "-----------");
    EXPECT_TRUE(field.guards_intact());
}

}  // namespace
