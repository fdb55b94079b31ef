// The failure names scripts' `fail` and the live page's failure switches share: every form a
// name may take, and the text that names no key.
#include "failure_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(FailureNames, FindsEachFormOfANameAndNothingElse) {
    const struct {
        const char* text;
        std::optional<FAILURE_KEY> key;
    } cases[] = {
        {"GAUGE_TRANSPONDER", FAIL_GAUGE_TRANSPONDER},
        {"FAIL_GAUGE_TRANSPONDER", FAIL_GAUGE_TRANSPONDER},
        {"SYSTEM_PITOT_STATIC", FAIL_SYSTEM_PITOT_STATIC},
        {"PITOT_STATIC", FAIL_SYSTEM_PITOT_STATIC},
        {"FAIL_ELECTRICAL_AVIONICS", FAIL_SYSTEM_ELECTRICAL_AVIONICS},
        {"TRANSPONDER", std::nullopt},  // only SYSTEM_ may be left out
        {"gauge_transponder", std::nullopt},
        {"FAIL_", std::nullopt},
        {"", std::nullopt},
        {"17", std::nullopt},  // numbers are the script's own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host::find_failure_key(c.text), c.key);
    }
    for (const host::FailureName& f : host::kFailureNames) {
        EXPECT_EQ(host::find_failure_key(f.name), f.key);
        EXPECT_STREQ(host::failure_key_name(f.key), f.name);
    }
    EXPECT_EQ(host::failure_key_name(FAIL_NONE), nullptr);
}

}  // namespace
