// Artwork of "RadioAudio", the audio selector panel: the face with the marker lamps A, O and M
// dark, the eight selector keys each under the dark slot of its indicator bar, and the keys and
// knobs that are painted only (COM3, the microphone keys, speaker, PA, intercom, test, marker
// sensitivity, the volume knobs); the lamp row with the O, M or A lamp lit; the orange and the
// green indicator bar lit.
//
// The lamps lie in their help groups' boxes, each bar where its element shows it, and each
// selector key in the box of the mouse group that starts at its bar. The painted keys continue
// the selector keys' rows and pitch.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"

namespace {

constexpr const char* GAUGE = "RadioAudio";
constexpr int FACE = 282;
constexpr int LAMPS = 283;  // the O, M and A lamps lit: 283, 284, 285
constexpr int ORANGE_BAR = 286;
constexpr int GREEN_BAR = 287;

constexpr art::Colour ORANGE{255, 132, 16};
constexpr art::Colour GREEN{60, 224, 92};

// The marker lamps from the left, and the lamp each lit picture lights (O, M, A).
struct MarkerLamp {
    const char* letter;
    art::Colour colour;
};
constexpr MarkerLamp MARKER_LAMPS[] = {
    {"A", {236, 236, 226}}, {"O", {64, 150, 255}}, {"M", {255, 182, 40}}};
constexpr int LIT_BY_IMAGE[] = {1, 2, 0};

// The selector keys' legends by the audio source their bar shows.
const std::map<std::uint32_t, std::string> SOURCE_LEGENDS = {
    {874, "COM1"}, {875, "COM2"}, {876, "COM 1/2"}, {877, "NAV1"},
    {878, "NAV2"}, {879, "DME"},  {880, "ADF"},     {881, "MKR"}};

constexpr double LEGEND_SIZE = 8.5;
constexpr double BAR_GAP = 2;  // between a bar's slot and the key cap below it

struct SelectorKey {
    art::Box bar;
    art::Box key;  // the mouse group's box
    std::string legend;
    art::Colour colour;
};

struct Layout {
    art::Point lamps_origin;        // where the lamp row's pictures lie
    std::vector<art::Box> lamps;    // A, O, M in gauge pixels
    std::vector<SelectorKey> keys;  // left to right
};

Layout layout(const art::ModuleArt& a) {
    const auto& row = a.element<ELEMENT_ICON>(GAUGE, LAMPS);
    const art::Box row_box = a.placed(row.header);
    Layout l{.lamps_origin = {row_box.x, row_box.y}};
    const auto groups = a.mouse_groups(GAUGE);
    for (const art::MouseArea& g : groups)
        if (row_box.contains(g.box)) l.lamps.push_back(g.box);
    if (l.lamps.size() != std::size(MARKER_LAMPS) || row.num_icons != std::size(LIT_BY_IMAGE))
        throw std::runtime_error("RadioAudio: expected three marker lamps and three lit pictures");

    for (int image : {ORANGE_BAR, GREEN_BAR})
        for (const ELEMENT_ICON* bar : a.elements_showing<ELEMENT_ICON>(GAUGE, image)) {
            const art::Box b = a.placed(bar->header);
            const auto key = std::find_if(groups.begin(), groups.end(), [&](const auto& g) {
                return g.box.x == b.x && g.box.y == b.y;
            });
            const auto legend = SOURCE_LEGENDS.find(bar->source_var.id);
            if (key == groups.end() || legend == SOURCE_LEGENDS.end())
                throw std::runtime_error("RadioAudio: a bar without its key or legend");
            l.keys.push_back({b, key->box, legend->second, image == ORANGE_BAR ? ORANGE : GREEN});
        }
    std::sort(l.keys.begin(), l.keys.end(),
              [](const SelectorKey& x, const SelectorKey& y) { return x.key.x < y.key.x; });
    if (l.keys.size() != SOURCE_LEGENDS.size())
        throw std::runtime_error("RadioAudio: expected eight selector keys");
    return l;
}

const SelectorKey& key_named(const Layout& l, const std::string& legend) {
    for (const SelectorKey& k : l.keys)
        if (k.legend == legend) return k;
    throw std::runtime_error("RadioAudio: no " + legend + " key");
}

// A key's cap under the row of bar slots: the key box below its bar.
art::Box cap_of(const art::Box& key, double bar_bottom) {
    const double top = bar_bottom + BAR_GAP;
    return {key.x, top, key.w, key.bottom() - top};
}

void key(cairo_t* cr, const art::Box& cap, const std::string& legend) {
    art::legend_key(cr, cap, legend, {.text_size = LEGEND_SIZE});
}

void face(art::Canvas& c, const Layout& l) {
    cairo_t* cr = c.cr();
    art::face_plate(c, 5);

    for (std::size_t k = 0; k < l.lamps.size(); ++k)
        art::square_lamp(cr, l.lamps[k], MARKER_LAMPS[k].letter, MARKER_LAMPS[k].colour, false);

    for (const SelectorKey& k : l.keys) {
        art::indicator_bar(cr, k.bar, k.colour, false);
        key(cr, cap_of(k.key, k.bar.bottom()), k.legend);
    }

    // The painted keys continue the rows: COM3 after COM2, a microphone key under each COM key,
    // speaker, PA and intercom under NAV2, DME and ADF, two intercom mode keys after ADF; test and
    // marker sensitivity under the lamps and the MKR key.
    const SelectorKey& com1 = key_named(l, "COM1");
    const SelectorKey& com2 = key_named(l, "COM2");
    const SelectorKey& nav2 = key_named(l, "NAV2");
    const SelectorKey& dme = key_named(l, "DME");
    const SelectorKey& adf = key_named(l, "ADF");
    const SelectorKey& mkr = key_named(l, "MKR");
    const SelectorKey& lower = key_named(l, "COM 1/2");
    const double com_pitch = com2.key.x - com1.key.x;
    const double pitch = adf.key.x - dme.key.x;
    const auto at = [](const art::Box& like, double x, double y) {
        return art::Box{x, y, like.w, like.h};
    };
    const art::Box com3_cap =
        cap_of(at(com2.key, com2.key.x + com_pitch, com2.key.y), com2.bar.bottom());
    key(cr, com3_cap, "COM3");
    const double lower_bar = lower.bar.bottom();
    const double y2 = lower.key.y;
    const std::vector<std::pair<art::Box, const char*>> painted = {
        {at(com1.key, com1.key.x, y2), "MIC1"},
        {at(com2.key, com2.key.x, y2), "MIC2"},
        {at(com2.key, com3_cap.x, y2), "MIC3"},
        {at(nav2.key, nav2.key.x, y2), "SPKR"},
        {at(dme.key, dme.key.x, y2), "PA"},
        {at(adf.key, adf.key.x, y2), "ICS"},
        {at(mkr.key, mkr.key.x, y2), "SENS"},
        {at(mkr.key, (l.lamps.front().x + l.lamps.back().right()) / 2 - mkr.key.w / 2, y2), "TEST"},
    };
    for (const auto& [box, legend] : painted) key(cr, cap_of(box, lower_bar), legend);
    const double column = adf.key.x + pitch;
    key(cr, cap_of(at(adf.key, column, adf.key.y), adf.bar.bottom()), "PILOT");
    key(cr, cap_of(at(adf.key, column, y2), lower_bar), "CREW");

    // The volume knobs in the last column, one a row.
    const double knob_x = (column + adf.key.w + c.width()) / 2;
    const double knob_r = std::min(13.0, (c.width() - column - adf.key.w) / 2 - 4);
    const struct {
        double y;
        const char* name;
    } knobs[] = {{cap_of(adf.key, adf.bar.bottom()).centre().y - 3, "VOL"},
                 {cap_of(lower.key, lower_bar).centre().y - 3, "ICS VOL"}};
    for (const auto& k : knobs) {
        art::knob(cr, {knob_x, k.y}, knob_r, art::kUp - 40);
        art::label(cr, k.name, {knob_x, k.y + knob_r + 7}, 6.5);
    }

    // Captions under the groups.
    const double caption_y = (lower.key.bottom() + c.height()) / 2;
    const art::Box marker = art::unite(l.lamps.front(), mkr.key);
    art::label(cr, "MARKER", {marker.centre().x, caption_y}, 7.5);
    art::label(cr, "MIC", {(com1.key.x + com3_cap.right()) / 2, caption_y}, 7.5);
    art::label(cr, "AUDIO", {(lower.key.x + adf.key.right()) / 2, caption_y}, 7.5);
    art::label(cr, "INTERCOM", {(column + c.width()) / 2, caption_y}, 7.5);
}

void draw_audio(art::ModuleArt& a) {
    const Layout l = layout(a);
    a.draw(FACE, [&](art::Canvas& c) { face(c, l); });
    for (std::size_t image = 0; image < std::size(LIT_BY_IMAGE); ++image)
        a.draw(LAMPS + static_cast<int>(image), [&](art::Canvas& c) {
            for (std::size_t k = 0; k < l.lamps.size(); ++k) {
                const art::Box& b = l.lamps[k];
                art::square_lamp(c.cr(), {b.x - l.lamps_origin.x, b.y - l.lamps_origin.y, b.w, b.h},
                                 MARKER_LAMPS[k].letter, MARKER_LAMPS[k].colour,
                                 static_cast<int>(k) == LIT_BY_IMAGE[image]);
            }
        });
    for (const auto& bar : {std::pair{ORANGE_BAR, ORANGE}, std::pair{GREEN_BAR, GREEN}})
        a.draw(bar.first,
               [&](art::Canvas& c) { art::indicator_bar(c.cr(), c.box(), bar.second, true); });
}

}  // namespace

ART_FOR("RadioTarvic", "RadioAudio", draw_audio);
