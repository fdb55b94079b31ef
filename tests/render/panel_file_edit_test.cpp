// A gauge placed anew in a panel file's text: only its line changes, and within it only X, Y and
// WIDTH; a line that is no longer the gauge's, or a number beyond the reader's bounds, is refused.
#include "panel_file_edit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "render_support.h"

namespace {

// Sets only the identity and the one-based line number. The alias passed for a line without "as"
// is the gauge's own name, as in the "Vsi" cases below.
render::GaugeLine gauge(const char* module, const char* name, const char* alias, int line) {
    return {.module = module, .gauge = name, .alias = alias, .line = line};
}

// One rewrite of a single line: the original text, the gauge it should hold, the new position, and
// the exact text expected back. A width of nullopt leaves the line's width field as it was,
// present or absent.
struct LineCase {
    const char* name;
    const char* line;
    render::GaugeLine gauge;
    int x, y;
    std::optional<int> width;
    const char* placed;
    int placed_width;  // as the reader reads the new line; 0 for none
};

// Each case keeps one detail of the original line. A width added to "300,60" is joined with that
// line's own separator (",0,5,200" with no spaces). ",\t" stays ",\t". Hex input comes back as
// decimal, and the trailing comment and "\r" survive.
const LineCase kLines[] = {
    {"CommentAfterTheFields", "gauge00 = Tarvic0!Altimetro as alt, 20, 60, 260 ; the altimeter",
     gauge("Tarvic0", "Altimetro", "alt", 1), 30, 70, std::nullopt,
     "gauge00 = Tarvic0!Altimetro as alt, 30, 70, 260 ; the altimeter", 260},
    {"NoWidthStaysAbsent", "gauge01    = Tarvic0!Vsi, 300, 60", gauge("Tarvic0", "Vsi", "Vsi", 1),
     310, 65, std::nullopt, "gauge01    = Tarvic0!Vsi, 310, 65", 0},
    {"WidthAddedWithTheLinesSeparator", "gauge01 = Tarvic0!Vsi,300,60 ;vsi",
     gauge("Tarvic0", "Vsi", "Vsi", 1), 0, 5, 200, "gauge01 = Tarvic0!Vsi,0,5,200 ;vsi", 200},
    {"TabsKept", "gauge02\t=\tM!G as a,\t1,\t2\t; t", gauge("M", "G", "a", 1), 3, 4, 50,
     "gauge02\t=\tM!G as a,\t3,\t4,\t50\t; t", 50},
    {"HexNumbersReplacedByDecimal", "gauge03 = M!G, 0x10, 5, 0x20", gauge("M", "G", "G", 1), 7, 8,
     99, "gauge03 = M!G, 7, 8, 99", 99},
    {"KeyInCapitalsAndCarriageReturnKept", "GAUGE04 = M!G as b , 1 , 2\r", gauge("M", "G", "b", 1),
     11, 12, std::nullopt, "GAUGE04 = M!G as b , 11 , 12\r", 0},
    {"NegativeXAsTheReaderTakesIt", "gauge05=M!G,1,2", gauge("M", "G", "G", 1), -4, 0, std::nullopt,
     "gauge05=M!G,-4,0", 0},
};

class PlaceGaugeLine : public testing::TestWithParam<LineCase> {};

// Besides the text, the parsed gauge must carry over the caller's alias and line number, with x, y
// and width exactly as requested.
TEST_P(PlaceGaugeLine, ChangesOnlyTheNumbers) {
    const LineCase& c = GetParam();
    const auto placed = render::place_gauge_line(c.line, c.gauge, c.x, c.y, c.width);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->text, c.placed);
    EXPECT_EQ(placed->gauge.alias, c.gauge.alias);
    EXPECT_EQ(placed->gauge.x, c.x);
    EXPECT_EQ(placed->gauge.y, c.y);
    // value_or(0) turns an absent width into 0, so a placed_width of 0 asserts the rewritten line
    // has no width field.
    EXPECT_EQ(placed->gauge.width.value_or(0), c.placed_width);
    EXPECT_EQ(placed->gauge.line, c.gauge.line);
}

INSTANTIATE_TEST_SUITE_P(All, PlaceGaugeLine, testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A panel file of two windows with comments, blank lines and the line ends `end`.
std::string panel_text(const std::string& end, bool final_end) {
    return "; test panel" + end + end + "[Main]" + end + "ident = 0" + end + "size = 400, 300" +
           end + "gauge00 = M!A as a, 10, 20, 100 ; first" + end + "# between" + end +
           "gauge01 = M!B, 30, 40" + end + end + "[Other]" + end + "ident = 1" + end +
           "size = 100, 100" + end + "gauge00 = M!C as c, 1, 2" + (final_end ? end : "");
}

// One line-end style, and whether the file's last line is terminated.
struct FileCase {
    const char* name;
    std::string end;
    bool final_end;
};

class MoveGaugeLine : public testing::TestWithParam<FileCase> {};

TEST_P(MoveGaugeLine, EveryOtherByteOfTheFileStays) {
    const FileCase& c = GetParam();
    const std::string text = panel_text(c.end, c.final_end);
    // The first line, one in the middle and the last (without a line end in one case).
    struct Move {
        render::GaugeLine gauge;
        int x, y;
        std::optional<int> width;
        std::string from, to;
    };
    // The first gauge line (6), one in the middle (8) and the file's last line (13). The middle
    // one drops to two numbers because no width is given.
    const Move moves[] = {
        {gauge("M", "A", "a", 6), 15, 25, 120, "gauge00 = M!A as a, 10, 20, 100 ; first",
         "gauge00 = M!A as a, 15, 25, 120 ; first"},
        {gauge("M", "B", "B", 8), 0, 0, std::nullopt, "gauge01 = M!B, 30, 40",
         "gauge01 = M!B, 0, 0"},
        {gauge("M", "C", "c", 13), 5, 6, 50, "gauge00 = M!C as c, 1, 2",
         "gauge00 = M!C as c, 5, 6, 50"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.to);
        const render::GaugeLineEdit edit =
            render::move_gauge_line(text, "panel.ini", m.gauge, m.x, m.y, m.width);
        // The line's end: none for the last line of a file without one.
        const bool ends = m.gauge.line != 13 || c.final_end;
        // The expected before and after texts keep the "\r" of a "\r\n" ending but never the "\n",
        // so the edit covers a line up to, but not including, its newline.
        const std::string cr = ends && c.end == "\r\n" ? "\r" : "";
        const std::string from = m.from + (ends ? c.end : ""), to = m.to + (ends ? c.end : "");
        std::string expected = text;
        // The search text includes the line end, so it matches the whole line and not a prefix of
        // a longer one.
        ASSERT_NE(expected.find(from), std::string::npos);
        expected.replace(expected.find(from), from.size(), to);
        EXPECT_EQ(edit.text, expected);
        EXPECT_EQ(edit.before, m.from + cr);
        EXPECT_EQ(edit.after, m.to + cr);
        // Undone, the file is as it was, byte for byte.
        EXPECT_EQ(render::with_line(edit.text, m.gauge.line, edit.before), text);
    }
}

INSTANTIATE_TEST_SUITE_P(All, MoveGaugeLine,
                         testing::Values(FileCase{"NewLines", "\n", true},
                                         FileCase{"CarriageReturns", "\r\n", true},
                                         FileCase{"NoFinalNewLine", "\n", false},
                                         FileCase{"CarriageReturnsNoFinalEnd", "\r\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The text at the given line must still be a gauge entry with the same module, gauge and alias. A
// key, a comment, another gauge, an empty trailing line or a number past the end each throw
// PanelFileChanged.
TEST(MoveGaugeLineRefuses, ALineNoLongerTheGaugesAsTheFileChanged) {
    const std::string text = panel_text("\n", true);
    const render::GaugeLine changed[] = {
        gauge("M", "A", "a", 5),    // a line above: another key
        gauge("M", "A", "a", 7),    // a comment
        gauge("M", "A", "a", 8),    // another gauge's line
        gauge("M", "A", "alt", 6),  // the alias changed
        gauge("N", "A", "a", 6),    // the module changed
        gauge("M", "A", "a", 99),   // past the end
        gauge("M", "A", "a", 14),   // the end of the file, after its last line end
    };
    for (const render::GaugeLine& g : changed) {
        SCOPED_TRACE(g.line);
        EXPECT_THROW(render::move_gauge_line(text, "panel.ini", g, 1, 1, std::nullopt),
                     render::PanelFileChanged);
    }
}

// x of 16385, y of -16385, a zero width and a width one past kMaxGaugeSide are all refused with a
// PanelError. Its message starts with the file name and the gauge's line number.
TEST(MoveGaugeLineRefuses, NumbersBeyondTheReadersBoundsNamingFileAndLine) {
    const std::string text = panel_text("\n", true);
    struct Case {
        int x, y;
        std::optional<int> width;
        const char* says;
    };
    const Case cases[] = {
        {16385, 0, std::nullopt, "panel.ini:6: gauge x"},
        {0, -16385, std::nullopt, "panel.ini:6: gauge y"},
        {0, 0, 0, "panel.ini:6: gauge width"},
        {0, 0, render::kMaxGaugeSide + 1, "panel.ini:6: gauge width"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        try {
            render::move_gauge_line(text, "panel.ini", gauge("M", "A", "a", 6), c.x, c.y, c.width);
            ADD_FAILURE() << "not refused";
        } catch (const render::PanelFileChanged& e) {
            ADD_FAILURE() << e.what();
        } catch (const render::PanelError& e) {
            // rfind at position 0 returns 0 only when the message begins with the expected prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.says, 0), 0u) << e.what();
        }
    }
}

TEST(ReadPanelText, TakesTheBytesAsTheyAre) {
    const render_test::TempResources dir;
    const auto file = dir.dir() / "panel.ini";
    // Built with an explicit length because a C string would stop at the NUL. The NUL and 0xff
    // bytes, the "\r\n" ends and the missing final end must all come back unchanged.
    const std::string bytes = panel_text("\r\n", false) + std::string("\0\xff", 2);
    // Binary mode keeps the stream from translating line ends, so the file holds exactly these
    // bytes.
    std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(render::read_panel_text(file), bytes);
    // A directory and a missing file both throw PanelError instead of returning empty text.
    EXPECT_THROW(render::read_panel_text(dir.dir()), render::PanelError);
    EXPECT_THROW(render::read_panel_text(dir.dir() / "missing.ini"), render::PanelError);
}

}  // namespace
