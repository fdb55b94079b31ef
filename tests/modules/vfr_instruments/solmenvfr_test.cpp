// The SolmenVFR module: its Linkage and gauge headers.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

class SolmenVFR : public gauge_test::HostTest {
  protected:
    host::Module& module_ = load("SolmenVFR");
};

TEST_F(SolmenVFR, LinkageListsItsGaugesInOrder) {
    const GAUGESLINKAGE& linkage = module_.linkage();
    EXPECT_EQ(linkage.module_id, 0x13u);
    EXPECT_EQ(linkage.link_version, 0x900u);
    std::vector<std::string> names;
    for (GAUGEHDR* header : module_.gauges()) {
        names.emplace_back(header->gauge_name);
        EXPECT_EQ(header->gauge_header_version, 0x320u) << names.back();
        EXPECT_EQ(header->size_x_mm, 115u) << names.back();
        EXPECT_EQ(header->gauge_callback, nullptr) << names.back();
        EXPECT_NE(header->mouse_rect, nullptr) << names.back();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Asi"}));
}

}  // namespace
