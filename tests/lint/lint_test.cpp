// The module checker on modules built broken on purpose: every finding line, in order.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "module_lint.h"
#include "readout_fit.h"

namespace {

// Builds the module path under FIXTURE_DIR by adding ".gau" to the bare name, so "LintBroken"
// becomes FIXTURE_DIR/LintBroken.gau.
std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(FIXTURE_DIR) / (name + ".gau");
}

// One parameter of the BrokenModules suite: a module's bare name and the exact text the checker
// must produce for it.
struct Case {
    const char* module;
    // The summary is last because the test appends report.summary() after the finding lines.
    std::vector<std::string> lines;  // each finding, then the counts
};

// Each list is compared as a whole, so order matters. The summary counts must agree with the
// findings: LintBroken has 25 lines, 3 of them notes, hence "22 errors, 3 notes". A single error
// is written "1 error", as in LintEndless.
const Case kCases[] = {
    {"LintBroken",
     {
         R"(LintBroken.gau: "Images": element 1 (static, image 12): error: image 12: LintBroken/12.bmp: cannot open bitmap)",
         R"(LintBroken.gau: "Images": element 2 (static, image 13): error: image 13: LintBroken/13.bmp: 8 x 8 at 8 bits per pixel, but the manifest says 16 x 16 at 8 bits per pixel)",
         R"(LintBroken.gau: "Images": element 3 (static, image 14): error: image 14: LintBroken/14.bmp: 8 x 8 at 8 bits per pixel, but the manifest says 8 x 8 at 24 bits per pixel)",
         R"(LintBroken.gau: "Images": element 4 (static, image 15): error: image 15: no bitmap: not in LintBroken/bitmaps.tsv, no LintBroken/15.bmp)",
         R"(LintBroken.gau: "Images": element 5 (icon, image 20): error: frame 1, image 21: LintBroken/21.bmp: cannot open bitmap)",
         R"(LintBroken.gau: "Images": element 5 (icon, image 20): note: frame 2, image 22: no bitmap: not in LintBroken/bitmaps.tsv, no LintBroken/22.bmp; at that index the icon shows the nearest earlier frame the module carries)",
         R"(LintBroken.gau: "Images": element 6 (moving, image 30): error: window, image 31: no bitmap: not in LintBroken/bitmaps.tsv, no LintBroken/31.bmp)",
         R"(LintBroken.gau: "Needles": element 1 (needle, image 11): error: needle table not in ascending order at entry 2 (5 after 10))",
         R"(LintBroken.gau: "Needles": element 2 (needle, image 11): error: needle table not clockwise at entry 1: it turns 90 degrees anticlockwise from entry 0, which the host sweeps clockwise; the table spans 540 degrees, more than one turn)",
         R"(LintBroken.gau: "Strings": element 1 (string): error: 12 characters do not fit the 80 x 25 text box (it holds 7))",
         R"(LintBroken.gau: "Failures": element 0 (static, image 10): error: failure record 0: unknown failure key 8)",
         R"(LintBroken.gau: "Failures": element 0 (static, image 10): error: failure record 1: unknown action 7)",
         R"(LintBroken.gau: "Mouse": mouse record 1 (area): error: box (-4, 0, 10 x 10) lies outside the gauge: left of or above its top-left corner)",
         R"(LintBroken.gau: "Mouse": mouse record 3 (area): error: box (40, 10, 5 x 5) lies outside its group (10, 10, 20 x 20))",
         R"(LintBroken.gau: "Mouse": mouse record 4 (area): note: box (25, 25, 10 x 10) reaches past its group (10, 10, 20 x 20): 5 px to the right, 5 px below)",
         R"(LintBroken.gau: "Mouse": mouse record 5 (area): error: empty box (10, 10, 0 x 5): it takes no click)",
         R"(LintBroken.gau: "Mouse": mouse record 7 (area): note: box (0, 60, 20 x 10) reaches past the 64 x 64 face: 6 px below; a drawn gauge takes no click there)",
         R"(LintBroken.gau: "Help": mouse record 0 (group): error: unknown help id 0x1234)",
         R"(LintBroken.gau: "Help": mouse record 2 (tooltip): error: group has both help id 0xAB76 and a tooltip)",
         R"(LintBroken.gau: "Help": mouse record 6 (tooltip): error: tooltip without text)",
         R"(LintBroken.gau: "Help": mouse record 9 (tooltip): error: tooltip text not ended within 256 characters)",
         R"(LintBroken.gau: "Help": mouse record 12 (tooltip): error: tooltip outside every group)",
         R"(LintBroken.gau: "Looping": error: the host refuses the gauge: it has an element tree deeper than the host draws (64 levels) or larger (4096 elements))",
         R"(LintBroken.gau: "UnknownKind": element 1 (kind 9): error: the host refuses the gauge: it has an element of unknown kind 9)",
         R"(LintBroken.gau: "StrayEnd": mouse record 1 (end of group): error: the host refuses the gauge: its mouse list is malformed: end of group without its group)",
         R"(LintBroken.gau: 22 errors, 3 notes)",
     }},
    {"LintLinkage",
     {
         R"(LintLinkage.gau: error: Linkage: module id 0x14, not 0x13)",
         R"(LintLinkage.gau: error: Linkage: link version 0x800, not 0x900)",
         R"(LintLinkage.gau: "Same": error: name also used by gauge 0: the host places only that one)",
         R"(LintLinkage.gau: gauge 2: error: no name)",
         R"(LintLinkage.gau: "OldHeader": error: header version 0x300, not 0x320)",
         R"(LintLinkage.gau: 5 errors, 0 notes)",
     }},
    {"LintEndless",
     {
         R"(LintEndless.gau: error: Linkage: gauge list not ended within 256 entries)",
         R"(LintEndless.gau: 1 error, 0 notes)",
     }},
    {"OnlyImportTable",
     {
         R"(OnlyImportTable.gau: error: not a gauge module: it does not export Linkage)",
         R"(OnlyImportTable.gau: 1 error, 0 notes)",
     }},
};

// Empty fixture; each test reads its module and expected lines through GetParam().
class BrokenModules : public testing::TestWithParam<Case> {};

// Checks the module against FIXTURE_RESOURCES_DIR, turns each finding into its text with
// Finding::line, appends Report::summary and compares the whole list. A missing, extra or
// reordered finding, or a wrong count, fails the case.
TEST_P(BrokenModules, ReportEveryFaultWhereItIs) {
    const lint::Report report =
        lint::lint_module(fixture(GetParam().module), FIXTURE_RESOURCES_DIR);
    std::vector<std::string> lines;
    for (const lint::Finding& f : report.findings) lines.push_back(f.line());
    lines.push_back(report.summary());
    EXPECT_EQ(lines, GetParam().lines);
}

// Names each instance after its module, so a failure reads like
// All/BrokenModules.ReportEveryFaultWhereItIs/LintLinkage.
INSTANTIATE_TEST_SUITE_P(All, BrokenModules, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.module); });

// An input the checker cannot read throws CannotRead instead of returning a Report, so it never
// appears as a finding line.
TEST(Lint, WhatCannotBeReadIsNoFinding) {
    // No such file, a file that is no library, a module without its manifest.
    EXPECT_THROW(lint::lint_module(fixture("Nope"), FIXTURE_RESOURCES_DIR), lint::CannotRead);
    // The manifest of a readable module, passed as if it were the module, stands for a file that
    // is no library.
    EXPECT_THROW(lint::lint_module(
                     std::filesystem::path(FIXTURE_RESOURCES_DIR) / "LintBroken" / "bitmaps.tsv",
                     FIXTURE_RESOURCES_DIR),
                 lint::CannotRead);
    // The same module that the suite above reads without a throw; only the resources directory
    // differs, so the throw follows from that directory alone.
    EXPECT_THROW(lint::lint_module(fixture("LintBroken"), RESOURCES_DIR), lint::CannotRead);
}

// HostFixture draws from: faces 10, 20 and 90; needles 11, 21 to 23; slider 24; icons 30 (3
// images) and 40 (100 images, over the moving image 50 and the sprite 60 with their windows).
TEST(Lint, ModuleImagesListsEveryIdItsElementsDrawFrom) {
    // These ids are drawn by an element, directly or as the first image of an icon or window, so
    // module_images must report each one as required.
    const std::set<int> drawn = {10, 11, 20, 21, 22, 23, 24, 30, 40, 50, 51, 60, 61, 90};
    std::vector<std::pair<int, bool>> expected;  // id, optional
    for (int id : drawn) expected.emplace_back(id, false);
    // Icon 30 has three images, 30 to 32; the two after its first are optional.
    for (int id : {31, 32}) expected.emplace_back(id, true);
    // Icon 40 has 100 images, ids 40 to 139. The 99 ids from 41 upward, less 50, 51, 60 and 61
    // which other elements draw, leave 95 optional ids, so 14 + 2 + 95 = 111 entries are expected.
    for (int id = 41; id < 140; ++id)
        if (!drawn.count(id)) expected.emplace_back(id, true);
    // Pairs sort by id first, so module_images must return ids in ascending order with each id
    // once for the vectors to match.
    std::sort(expected.begin(), expected.end());

    std::vector<std::pair<int, bool>> images;
    for (const lint::ImageId& image : lint::module_images(fixture("HostFixture")))
        images.emplace_back(image.id, image.optional);
    EXPECT_EQ(images, expected);
}

// module_images reads the same trees the checker does and must refuse the same malformed ones,
// with CannotRead instead of a list.
TEST(Lint, ModuleImagesRefusesATreeTheHostRefuses) {
    try {
        lint::module_images(fixture("BadTrees"));
        // Reached only if no exception is thrown; an exception of another type escapes the catch,
        // and gtest fails the test for it as well.
        FAIL() << "no exception";
    } catch (const lint::CannotRead& e) {
        // Only this substring is required, so the message may carry more text after "the host
        // refuses", but it must name the module file and the gauge.
        EXPECT_NE(std::string(e.what()).find("BadTrees.gau: \"TooDeep\": the host refuses"),
                  std::string::npos)
            << e.what();
    }
}

// The fit rule holds the readout face's digit cell to be kDigitCellWidth of the digit's height;
// a face of other proportions would make the checker pass text the renderer shrinks.
TEST(Lint, ReadoutRuleUsesTheFontsDigitCell) {
    // The regular and bold weights are separate faces, so each is measured on its own.
    for (const bool bold : {false, true}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("DSEG7 Classic"));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        // Fontconfig needs configuration and default substitution on the pattern before
        // FcFontMatch can match it.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FcChar8* family = nullptr;
        // FcFontMatch returns the nearest font even when the requested family is absent, so the
        // family is compared to tell a substitute from the real face.
        if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
            std::strcmp(reinterpret_cast<const char*>(family), "DSEG7 Classic") != 0) {
            // The match is released first, because GTEST_SKIP returns from the test at once.
            if (match) FcPatternDestroy(match);
            GTEST_SKIP() << "the readout font is not installed";
        }
        cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
        // The cairo face holds its own reference to the pattern, so the match can be released
        // here.
        FcPatternDestroy(match);
        cairo_matrix_t unit;
        cairo_matrix_init_identity(&unit);
        cairo_font_options_t* options = cairo_font_options_create();
        // With hint metrics off the advance is not rounded to whole pixels, so the ratio reflects
        // the face's design.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        // Identity font and device matrices give a one-unit font size; the ratio below does not
        // depend on size.
        cairo_scaled_font_t* font = cairo_scaled_font_create(face, &unit, &unit, options);
        cairo_text_extents_t digit;
        cairo_scaled_font_text_extents(font, "8", &digit);
        // Compares the digit's advance, its cell width, with its ink height; a failure message
        // carries the bold flag to tell which weight failed.
        EXPECT_NEAR(digit.x_advance / digit.height, render::kDigitCellWidth, 0.005) << bold;
        // The objects are released in the reverse of the order they were created in.
        cairo_scaled_font_destroy(font);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
    }
}

}  // namespace
