// The host tokens the simulation model reads and writes, by what they hold. Units are those the
// gauges read: see each comment.
#pragma once

#include <cstdint>

namespace sim::token {

// Flight.
inline constexpr std::uint32_t kAirspeed = 61;       // knots
inline constexpr std::uint32_t kVerticalSpeed = 65;  // feet per minute / 0.769
inline constexpr std::uint32_t kBall = 69;           // slip ball, about -100 .. 100
inline constexpr std::uint32_t kTurnRate = 70;       // 182 per degree per second (546 standard)
inline constexpr std::uint32_t kAltitude = 74;       // indicated altitude, feet
inline constexpr std::uint32_t kPressure = 76;       // altimeter setting, inHg
inline constexpr std::uint32_t kHeading = 84;        // degrees
inline constexpr std::uint32_t kTurnFlag = 279;      // turn coordinator flag: 1 shows OFF

// Navigation.
inline constexpr std::uint32_t kAdfWord = 16;       // ADF hundreds, tens, units (packed)
inline constexpr std::uint32_t kAdfExtension = 18;  // ADF thousands (bits 8..11), tenths
inline constexpr std::uint32_t kCom1 = 23;          // COM1 active (packed, leading 1 implied)
inline constexpr std::uint32_t kNav1 = 24;          // NAV1 active
inline constexpr std::uint32_t kNav2 = 27;          // NAV2
inline constexpr std::uint32_t kDme1Distance = 31;  // nautical miles, -1 for none
inline constexpr std::uint32_t kDme1Speed = 32;     // knots
inline constexpr std::uint32_t kDme2Distance = 35;
inline constexpr std::uint32_t kDme2Speed = 36;
inline constexpr std::uint32_t kTransponder = 38;       // four packed octal digits
inline constexpr std::uint32_t kLateralDeviation = 40;  // -127 .. 127, positive left of course
inline constexpr std::uint32_t kToFrom = 43;            // 0 none, 1 TO, 2 FROM
inline constexpr std::uint32_t kGlideslope = 44;        // nonzero while a glideslope is received
inline constexpr std::uint32_t kCourse = 45;            // selected course, degrees
inline constexpr std::uint32_t kHeadingBug = 107;       // degrees
inline constexpr std::uint32_t kCom1Standby = 617;
inline constexpr std::uint32_t kCom2 = 870;
inline constexpr std::uint32_t kNav1Standby = 872;
inline constexpr std::uint32_t kGpsNav = 848;  // GPS/NAV selection
inline constexpr std::uint32_t kVerticalDeviation = 850;
inline constexpr std::uint32_t kCourseArrow = 854;  // HSI course arrow, degrees
inline constexpr std::uint32_t kRimMarker = 855;    // HSI heading marker, degrees
inline constexpr std::uint32_t kMarker = 354;       // marker lamps: 0 none, 1 O, 2 M, 3 A

// Autopilot.
inline constexpr std::uint32_t kApMaster = 103;
inline constexpr std::uint32_t kApNav = 105;
inline constexpr std::uint32_t kApHeading = 106;
inline constexpr std::uint32_t kApAltitude = 108;
inline constexpr std::uint32_t kApSelectedAltitude = 109;  // feet
inline constexpr std::uint32_t kApApproach = 112;
inline constexpr std::uint32_t kApBackCourse = 113;
inline constexpr std::uint32_t kApVerticalSpeed = 120;  // feet per minute

// Engine.
inline constexpr std::uint32_t kThrottle = 128;   // lever 0 .. 16383
inline constexpr std::uint32_t kPropeller = 129;  // lever 0 .. 16383
inline constexpr std::uint32_t kMixture = 130;    // lever 0 .. 16383
inline constexpr std::uint32_t kStarter = 132;    // 0 OFF, 1 R, 2 L, 3 BOTH, 4 START
inline constexpr std::uint32_t kSuction = 353;    // inHg
inline constexpr std::uint32_t kRpm = 390;
inline constexpr std::uint32_t kManifold = 391;        // inHg / 0.014139
inline constexpr std::uint32_t kCowlFlap = 395;        // 0 closed .. 1 open
inline constexpr std::uint32_t kEgt = 413;             // degrees Rankine
inline constexpr std::uint32_t kCylinderHead = 415;    // degrees Rankine
inline constexpr std::uint32_t kOilTemperature = 416;  // degrees Rankine
inline constexpr std::uint32_t kOilPressure = 418;     // pounds per square foot
inline constexpr std::uint32_t kFuelPressure = 425;    // pounds per square foot
inline constexpr std::uint32_t kEngineTime = 607;      // seconds

// Airframe and fuel.
inline constexpr std::uint32_t kFuelRight = 303;     // US gallons
inline constexpr std::uint32_t kFuelLeft = 304;      // US gallons
inline constexpr std::uint32_t kFuelSelector = 307;  // 0 OFF, 1 BOTH, 2 LEFT, 3 RIGHT
inline constexpr std::uint32_t kFlaps = 328;         // 0, 8192, 16384 at the detents
inline constexpr std::uint32_t kGear = 331;          // 0 up, 1 down
inline constexpr std::uint32_t kElevatorTrim = 783;  // -0.34 .. 0.34
inline constexpr std::uint32_t kRudderTrim = 787;    // -0.4 .. 0.4

// Switches (0 off, 1 on).
inline constexpr std::uint32_t kPanelLight = 10;
inline constexpr std::uint32_t kStrobe = 11;
inline constexpr std::uint32_t kPitotHeat = 13;
inline constexpr std::uint32_t kLandingLight = 14;
inline constexpr std::uint32_t kMaster = 364;
inline constexpr std::uint32_t kFuelPump = 367;
inline constexpr std::uint32_t kBeaconSwitch = 368;
inline constexpr std::uint32_t kNavLight = 619;
inline constexpr std::uint32_t kBeaconLight = 622;
inline constexpr std::uint32_t kAvionics = 740;

// Audio panel keys (0 off, 1 on).
inline constexpr std::uint32_t kAudioCom1 = 874;
inline constexpr std::uint32_t kAudioCom2 = 875;
inline constexpr std::uint32_t kAudioComBoth = 876;
inline constexpr std::uint32_t kAudioNav1 = 877;
inline constexpr std::uint32_t kAudioNav2 = 878;
inline constexpr std::uint32_t kAudioDme = 879;
inline constexpr std::uint32_t kAudioAdf = 880;
inline constexpr std::uint32_t kAudioMarker = 881;

// The model's own registers, beyond the host's tokens: the frequencies the COM2 and NAV2 memory
// keys exchange with the active ones.
inline constexpr std::uint32_t kCom2Memory = 2000;
inline constexpr std::uint32_t kNav2Memory = 2001;

}  // namespace sim::token
