// value_ranges: the values a group of a weather report can plausibly hold,
// one range per quantity, in the unit the report writes it.  A recogniser
// that reads a number outside its range does not take the token, so that no
// absurd value (a 930-knot wind, a dew point of 222 degrees) reaches the
// record, the ceiling, the flight category or the JSON; the token is then
// listed among those no group took.
//
// The limits are those of the code forms (WMO-No. 306, Manual on Codes,
// FM 15 METAR and FM 51 TAF; the US Federal Meteorological Handbook No. 1,
// FMH-1) where the code fixes them, and else a margin beyond the extremes
// ever measured, cited at each range.
#pragma once

namespace value_ranges {

// A closed range of whole numbers, low to high, taking every step-th value
// from low on (step 1: every value).
struct ValueRange {
    int low;
    int high;
    int step = 1;
};

// Whether value lies in range (and on its steps).
constexpr bool in_range(int value, ValueRange range) {
    return value >= range.low && value <= range.high && (value - range.low) % range.step == 0;
}

// ---- Wind --------------------------------------------------------------------------------
// Direction the wind blows from, degrees true: reported to the nearest ten
// degrees, 360 for north and 000 only with a calm (WMO FM 15 15.5.1; FMH-1
// 12.6.5).  The same for the limits of a varying direction (dndndnVdxdxdx),
// the direction of a peak wind and a runway's wind.
constexpr ValueRange WIND_DIRECTION_DEG{0, 360, 10};
// Mean speed and gust.  The highest gust measured at the surface is 113 m/s
// (220 kt, Barrow Island, 10 April 1996; WMO archive of weather extremes);
// 250 knots leaves a margin, and the other units are the same speed
// (128.6 m/s, 463 km/h).
constexpr ValueRange WIND_SPEED_KT{0, 250};
constexpr ValueRange WIND_SPEED_MPS{0, 128};
constexpr ValueRange WIND_SPEED_KMH{0, 463};

// ---- Clouds ------------------------------------------------------------------------------
// Height of a cloud base or a vertical visibility, in hundreds of feet
// (units of 30 m): three digits (WMO FM 15 15.9.1.4, hshshs; FMH-1 12.6.9).
constexpr ValueRange CLOUD_HEIGHT_HUNDREDS_FT{0, 999};

// ---- Temperature -------------------------------------------------------------------------
// Air temperature and dew point, whole degrees Celsius: beyond the lowest
// and highest ever measured (-89.2 degC, Vostok, 21 July 1983; 56.7 degC,
// Death Valley, 10 July 1913; WMO archive of weather extremes).
constexpr ValueRange TEMPERATURE_C{-90, 60};

// ---- Pressure ----------------------------------------------------------------------------
// Altimeter setting (QNH): beyond the lowest and highest sea-level pressures
// measured (870 hPa, typhoon Tip, 12 October 1979; 1084.8 hPa, Tosontsengel,
// 19 December 2001): 850 to 1100 hPa, whole hectopascals as the Q group
// writes them, and the same pressures in hundredths of an inch of mercury
// as the A group writes them (1 hPa = 0.0295300 inHg: 25.10 to 32.48 inHg).
constexpr ValueRange QNH_HPA{850, 1100};
constexpr ValueRange ALTIMETER_HUNDREDTHS_INHG{2510, 3248};

// ---- Runway visual range -----------------------------------------------------------------
// A runway visual range or either end of a varying one: 0 to 2000 m (beyond
// it the report writes P2000; WMO FM 15 15.7.3), 0 to 6000 ft (P6000FT;
// FMH-1 12.6.7).
constexpr ValueRange RVR_M{0, 2000};
constexpr ValueRange RVR_FT{0, 6000};

// ---- Times of day in remarks -------------------------------------------------------------
// The hour and minute of a peak wind, a wind shift and the begin and end
// of a phenomenon, UTC.
constexpr ValueRange HOUR{0, 23};
constexpr ValueRange MINUTE{0, 59};

// A speed of a wind group in its unit ("KT", "MPS", "KMH"): in range of
// that unit.  A unit none of these three is out of range.
bool wind_speed_in_range(int speed, const char* unit);

}  // namespace value_ranges
