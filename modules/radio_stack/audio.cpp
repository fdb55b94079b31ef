// "RadioAudio": the audio selector panel.
//
// Shows:   the three marker-beacon lamps (A, O, M on the face from the left; one lit at a time)
//          and over each selector key a small bar while the host has that audio source on.
// Reads:   token 354, the marker (0 none, 1 O, 2 M, 3 A); tokens 874..881, the audio sources
//          (COM1, COM2, COM receive-all, NAV1, NAV2, DME, ADF, marker), each 0 or 1.
// Clicks:  eight keys send the host's toggle events; six of them carry a tooltip text, two a
//          help id; the lamps show help ids and take no clicks.
// State:   none; the panel shows host state only.
#include "behaviours.h"
#include "element_rows.h"
#include "radiotarvic_gauge_headers.h"

namespace {
using namespace gauge_table;

constexpr std::uint32_t TOKEN_MARKER = 354;
constexpr std::uint32_t TOKEN_COM1_AUDIO = 874;
constexpr std::uint32_t TOKEN_COM2_AUDIO = 875;
constexpr std::uint32_t TOKEN_COM_RECEIVE_ALL = 876;
constexpr std::uint32_t TOKEN_NAV1_AUDIO = 877;
constexpr std::uint32_t TOKEN_NAV2_AUDIO = 878;
constexpr std::uint32_t TOKEN_DME_AUDIO = 879;
constexpr std::uint32_t TOKEN_ADF_AUDIO = 880;
constexpr std::uint32_t TOKEN_MARKER_AUDIO = 881;

// Orange bars mark the COM and marker keys, green bars the navigation receivers.
constexpr std::int32_t ORANGE_BAR = 286;
constexpr std::int32_t GREEN_BAR = 287;

// While either electrical bus has failed the host shows the lamps and bars at their zero value:
// dark.
const FAILURE_RECORD* const audio_list =
    failures<ELECTRICAL_PANELS / ZERO, ELECTRICAL_AVIONICS / ZERO>;

// Every element is a child of the face. Images 283, 284 and 285 light the O, M and A lamps.
extern ELEMENT_ICON marker_lamps, com1_bar, com2_bar, nav1_bar, nav2_bar, dme_bar, adf_bar,
    marker_bar, receive_all_bar;

// clang-format off
// Columns: static image {image, position, flags, failures}
//          icon         {image, position, flags, failures, token, callback, images, switch type}
ELEMENT_STATIC_IMAGE face = static_image({282, {0, 0}, T, none}, elements<marker_lamps, com1_bar,
    com2_bar, nav1_bar, nav2_bar, dme_bar, adf_bar, marker_bar, receive_all_bar>);
ELEMENT_ICON marker_lamps = icon({283, {3, 11}, T | E | B, audio_list, TOKEN_MARKER, lamp_icon, 3});
ELEMENT_ICON com1_bar = icon({ORANGE_BAR, {148, 12}, T | E | B, audio_list, TOKEN_COM1_AUDIO, lamp_icon, 1});
ELEMENT_ICON com2_bar = icon({ORANGE_BAR, {197, 12}, T | E | B, audio_list, TOKEN_COM2_AUDIO, lamp_icon, 1});
ELEMENT_ICON nav1_bar = icon({GREEN_BAR, {315, 10}, T | E | B, audio_list, TOKEN_NAV1_AUDIO, lamp_icon, 1});
ELEMENT_ICON nav2_bar = icon({GREEN_BAR, {365, 10}, T | E | B, audio_list, TOKEN_NAV2_AUDIO, lamp_icon, 1});
ELEMENT_ICON dme_bar = icon({GREEN_BAR, {416, 10}, T | E | B, audio_list, TOKEN_DME_AUDIO, lamp_icon, 1});
ELEMENT_ICON adf_bar = icon({GREEN_BAR, {465, 10}, T | E | B, audio_list, TOKEN_ADF_AUDIO, lamp_icon, 1});
ELEMENT_ICON marker_bar = icon({ORANGE_BAR, {94, 12}, T | E | B, audio_list, TOKEN_MARKER_AUDIO, lamp_icon, 1});
ELEMENT_ICON receive_all_bar = icon({ORANGE_BAR, {315, 53}, T | E | B, audio_list, TOKEN_COM_RECEIVE_ALL, lamp_icon, 1});

// Columns: mouse_group   (x, y, w, h, help id)
//          mouse_key_area(x, y, w, h, cursor, clicks, key event)
//          (x and y from the top-left corner of the enclosing group)
constexpr MOUSERECT mouse[] = {
    mouse_group(0, 0, 0, 0, 0),
        mouse_group(3, 11, 24, 25, 0xAB49),    // lamp A
        mouse_end_group(),
        mouse_group(28, 11, 24, 25, 0xAB47),   // lamp O
        mouse_end_group(),
        mouse_group(53, 11, 24, 25, 0xAB48),   // lamp M
        mouse_end_group(),
        mouse_group(148, 12, 40, 30, 0x324E),  // COM1 key
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x1039F),
        mouse_end_group(),
        mouse_group(197, 12, 40, 30, 0x324F),  // COM2 key
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x103A0),
        mouse_end_group(),
        mouse_group(315, 10, 40, 30, 0),       // NAV1 key
            mouse_tooltip("NAV1 SOUND TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x10132),
        mouse_end_group(),
        mouse_group(365, 10, 40, 30, 0),       // NAV2 key
            mouse_tooltip("NAV2 SOUND TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x10133),
        mouse_end_group(),
        mouse_group(416, 10, 40, 30, 0),       // DME key
            mouse_tooltip("DME1 SOUND TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x10134),
        mouse_end_group(),
        mouse_group(94, 12, 40, 30, 0),        // marker mute key
            mouse_tooltip("MARKER SOUND TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x103AD),
        mouse_end_group(),
        mouse_group(465, 10, 40, 30, 0),       // ADF key
            mouse_tooltip("ADF SOUND TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x10136),
        mouse_end_group(),
        mouse_group(315, 53, 40, 30, 0),       // COM 1/2 key
            mouse_tooltip("COM RECEIVE ALL TOGGLE"),
            mouse_key_area(0, 0, 40, 30, HAND, LEFT_CLICK, 0x103A1),
        mouse_end_group(),
    mouse_end_group(),
    mouse_end_of_list(),
};
// clang-format on
static_assert(mouse_areas_inside(mouse, 600, 116));

}  // namespace

GAUGEHDR gauge_radio_audio = gauge_header("RadioAudio", elements<face>, 400, mouse);
