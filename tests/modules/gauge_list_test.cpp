// The whole gauge pack: every module lists exactly its gauges, in Linkage order, 81 in all.
#include <string>
#include <vector>

#include "gauge_test.h"

namespace {

// One module's name and the names its Linkage lists, in that order.
struct ModuleList {
    std::string module;
    std::vector<std::string> gauges;
};

// The counts are 7, 8, 7, 28, 8, 16, 5 and 2, which sum to the 81 checked below. A name such as
// "Altimetro" or "Succion" recurs across modules, so names are unique only within one module.
const std::vector<ModuleList> kPack = {
    {"RadioTarvic",
     {"RadioTrans", "RadioDME", "RadioAP", "RadioAudio", "RadioCom2Nav2", "RadioAdf",
      "RadioCom1Nav1"}},
    {"Tarvic0", {"Vsi", "Rpm", "Altimetro", "Man", "Turn", "hsi", "Succion", "Amps"}},
    {"SolmenVFR", {"Asi", "Altimetro", "Vor1", "AutoClose", "Succion", "EngineL", "EngineR"}},
    {"Solmen2",
     {"EngineL",        "EngineR",    "Toggle10",      "Toggle20",    "Toggle25",    "Toggle30",
      "Toggle40",       "Toggle45",   "Toggle50",      "Toggle55",    "Toggle65",    "Toggle75",
      "Toggle200",      "Toggle1009", "Toggle1011",    "Toggle1040",  "Toggle1100",  "Toggle1110",
      "ToggleOpen1012", "ToggleIcon", "ToggleRadio",   "ToggleOpen",  "ToggleClose", "start",
      "CowlFlap",       "OpenPanel",  "ToggleIconVFR", "SWbeaconReco"}},
    {"Solmen7",
     {"TrimVmove", "ElevadorTrim", "RudderTrim", "TrimHmove", "Egt", "fuelWL", "fuelWR",
      "swgpsnav"}},
    {"Solmen4",
     {"SWland", "SWnav", "SWstrobe", "SWpitotheat", "SWavionics", "PanelC", "SWpanellight",
      "SWmaster", "SWfuelp", "SWpanel0", "SWpanel1", "Flap", "FlapTrimInd", "SWtrim", "SWnop",
      "Succion"}},
    {"TarvicM", {"Vsi", "Asi", "Altimetro", "Turn", "Gyro"}},
    {"Solmen3", {"PanelFuel", "GearPos"}},
};

class GaugePack : public gauge_test::HostTest {};

TEST_F(GaugePack, EveryModuleListsItsGaugesInOrder) {
    std::size_t total = 0;
    for (const ModuleList& entry : kPack) {
        std::vector<std::string> names;
        // Reads the names in the order the module's gauge list gives its headers.
        for (const GAUGEHDR* header : load(entry.module).gauges())
            names.push_back(header->gauge_name);
        // An exact vector comparison, so a missing, extra or reordered gauge fails, and the module
        // name is printed with the failure.
        EXPECT_EQ(names, entry.gauges) << entry.module;
        total += names.size();
    }
    // Sums the names actually read, so a change to a module that is copied into its entry in kPack
    // still fails here unless the total stays at 81.
    EXPECT_EQ(total, 81u);
}

}  // namespace
