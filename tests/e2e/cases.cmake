# End-to-end cases: the program's whole output against tests/e2e/*.out.

ephemix_e2e(NAME usage_no_arguments EXPECTED usage_and_newline.out)
ephemix_e2e(NAME help_after_year EXPECTED usage_only.out ARGS -y 2016 -h)
ephemix_e2e(NAME help_as_value_is_no_help EXPECTED usage_and_newline.out ARGS -y -h 5)
ephemix_e2e(NAME latitude_only EXPECTED usage_and_newline.out ARGS -y 2016 -m 12 -d 18 28.6N -t 5.5)
ephemix_e2e(NAME longitude_only EXPECTED usage_and_newline.out ARGS 77.2E -o 1)
ephemix_e2e(NAME blank_before_letter EXPECTED usage_and_newline.out ARGS "28.6 N" 77.2E)
ephemix_e2e(NAME latitude_out_of_range EXPECTED usage_and_newline.out ARGS 95N 77.2E)
ephemix_e2e(NAME metar_without_text EXPECTED usage_and_newline.out ARGS --metar)
ephemix_e2e(NAME option_without_value EXPECTED usage_and_newline.out ARGS 28.6N -t)

# METAR body decoding: whole reports, both unit modes, run where no station
# directory exists (the not-found station block).
ephemix_e2e(NAME metar_klvk EXPECTED metar_klvk.out WORKDIR ${NO_STATIONS}
  ARGS --metar "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094")
ephemix_e2e(NAME metarwx_klvk EXPECTED metarwx_klvk.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094")
set(RICH_BODY "SPECI KPIT 091955Z COR 22015G25KT 180V250 1 3/4SM R22L/2700FT R04/M0600V1000FT TSRA -DZ FG +SNPE FEW/// SCT005 BKN010 OVC250CB M18/M16 Q1013")
ephemix_e2e(NAME metar_rich_body EXPECTED metar_rich_body.out WORKDIR ${NO_STATIONS}
  ARGS --metar ${RICH_BODY})
ephemix_e2e(NAME metarwx_rich_body EXPECTED metarwx_rich_body.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx ${RICH_BODY})
ephemix_e2e(NAME metar_missing_wx_slashes EXPECTED metar_missing_wx_slashes.out WORKDIR ${NO_STATIONS}
  ARGS --metar "SCMK 230000Z AUTO 24006KT //// // NCD 07/03 Q1014")
ephemix_e2e(NAME metarwx_missing_wx_slashes EXPECTED metarwx_missing_wx_slashes.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx "SCMK 230000Z AUTO 24006KT //// // NCD 07/03 Q1014")
set(METRIC_FOG "LOWG 180750Z VRB01KT 0350 R17/0250N R35/0300N FG VV002 01/01 Q1017 R17/2///95 BECMG 0800 SCT002 BKN005")
ephemix_e2e(NAME metar_metric_fog EXPECTED metar_metric_fog.out WORKDIR ${NO_STATIONS}
  ARGS --metar ${METRIC_FOG})
ephemix_e2e(NAME metarwx_metric_fog EXPECTED metarwx_metric_fog.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx ${METRIC_FOG})
ephemix_e2e(NAME metar_variable_rvr EXPECTED metar_variable_rvr.out WORKDIR ${NO_STATIONS}
  ARGS --metar "KMEI 231001Z AUTO 00000KT 4SM R01/4500VP6000FT BR CLR 09/08 A3011")
ephemix_e2e(NAME metarwx_kilometres EXPECTED metarwx_kilometres.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx "LOXZ 262050Z 04004KT 30KM -SHRA FEW030SC BKN060SC 09/08 Q1024")
ephemix_e2e(NAME metar_nil EXPECTED metar_nil.out WORKDIR ${NO_STATIONS}
  ARGS --metar "KABE 281900Z NIL")
ephemix_e2e(NAME metar_no_station EXPECTED metar_no_station.out WORKDIR ${NO_STATIONS}
  ARGS --metar "1935Z KPIT")
ephemix_e2e(NAME metarwx_no_station EXPECTED metarwx_no_station.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx "metar KPIT")
# A forecast is no report: error 13, and a line that names --taf.
ephemix_e2e(NAME metar_forecast EXPECTED metar_forecast.out WORKDIR ${NO_STATIONS}
  ENV "STDERR=ephemix: METAR error 13: the text is a forecast (TAF), not a METAR report: decode it with --taf"
  ARGS --metar "EGLL 171700Z 1718/1824 24012KT 9999 BKN035 TEMPO 1718/1722 SHRA")

# Every ASCII white-space character separates tokens, and the input banner
# shows each as a space: a line break in the text once forged a "temperature"
# line under the banner, and in panel mode split the "other_cloud_phenom"
# line of "OVC250<line feed>CB" in two.
ephemix_e2e(NAME metar_line_break_forged_line EXPECTED metar_line_break_forged_line.out
  WORKDIR ${NO_STATIONS} ARGS --metar "METAR KLVK 141853Z 30009KT\ntemperature          : 99 10SM CLR 28/09")
string(ASCII 11 VT)
string(ASCII 12 FF)
ephemix_e2e(NAME metarwx_white_space_separators EXPECTED metarwx_white_space_separators.out
  WORKDIR ${NO_STATIONS} ARGS --metarwx "METAR\tKLVK\r\n141853Z${VT}30009KT${FF}10SM OVC250\nCB 28/09")

# METAR remarks: whole reports with rich remark sections, both unit modes.
# Every expected line was derived from the decoding rules and the label table
# of the printer, not copied from the program.
#
# The 639-character KLAX report of the built-in table (position 21).  Body:
# "AUTO" after "COR" is skipped (its state is past), four runway visual ranges
# (variable, P, M, plain), +TSRA -DZ FG BR, FEW000 then layers with TCU/CB.
# Remarks: TORNADO with B/E times, distance, direction and MOV; PK WND; WSHFT
# FROPA; TWR VIS 1 1/2; SFC VIS 1/2; VIS 1/2V2 (fraction lower bound, two
# tokens); VIS 2 RMY24 (second site); OCNL LTGICCGCA DSNT NE; TS NE MOV E;
# RAB1515E1530 and SNB1820E1835; CIG 005V010 (as written, not x100); CIG 002
# RY24 (x10); PRESFR; SLP132; BR FEW000 (phenomenon of the body's first
# partial obscuration); VIS N 2 (sector); GR 1 3/4; VIRGA SW; -XFGRA4;
# CIG010; BKN014 V OVC; FU BKN020; NOSPECI; LAST; 8/365; SNINCR 2/10; 4/021;
# 933036; 98096; P0015; 60225; 70565; T01520132; 10168; 20140; 401680122;
# 52032; PWINO FZRANO TSNO RVRNO PNO; VISNO RY24; CHINO RY24; DVR/1000V1600FT;
# $.  Panel mode: kt2mi speeds, heights in feet, c2f cut toward zero for the
# whole degrees and "%.1f" of c2f for the tenths and the 6/24-hour extremes.
string(CONCAT KLAX_RICH
  "METAR KLAX 121852Z COR AUTO 25012G22KT 220V280 1 1/2SM R24L/2000V4000FT R25R/P6000FT "
  "R06L/M0600FT R07/1200FT +TSRA -DZ FG BR FEW000 SCT010TCU BKN020CB OVC250 15/13 A2992 "
  "RMK AO2 TORNADO B1830 E1845 6 NE MOV E PK WND 24035/1815 WSHFT 1810 FROPA TWR VIS 1 "
  "1/2 SFC VIS 1/2 VIS 1/2V2 VIS 2 RMY24 OCNL LTGICCGCA DSNT NE TS NE MOV E "
  "RAB1515E1530 SNB1820E1835 CIG 005V010 CIG 002 RY24 PRESFR SLP132 BR FEW000 VIS N 2 "
  "GR 1 3/4 VIRGA SW -XFGRA4 CIG010 BKN014 V OVC FU BKN020 NOSPECI LAST 8/365 SNINCR "
  "2/10 4/021 933036 98096 P0015 60225 70565 T01520132 10168 20140 401680122 52032 "
  "PWINO FZRANO TSNO RVRNO PNO VISNO RY24 CHINO RY24 DVR/1000V1600FT $")
ephemix_e2e(NAME metar_klax_rich_remarks EXPECTED metar_klax_rich_remarks.out
  WORKDIR ${NO_STATIONS} ARGS --metar ${KLAX_RICH})
ephemix_e2e(NAME metarwx_klax_rich_remarks EXPECTED metarwx_klax_rich_remarks.out
  WORKDIR ${NO_STATIONS} ARGS --metarwx ${KLAX_RICH})
# KGFI special of the built-in table (position 53): 1/4SM, +TSGR BR FC in the
# body; FUNNEL CLOUD (two-token type) with a begin time, distance, direction
# and movement; GR 1 3/4; PK WND; PRESRR; CIG 005V010; FRQ LTGICCG followed by
# a word that is neither location nor direction (ALQDS, then skipped); TS SW
# MOV NE.
set(KGFI_FUNNEL "SPECI KGFI 041430Z 18045G56KT 1/4SM R15/0600FT +TSGR BR FC BKN010CB OVC020 17/16 A2976 RMK FUNNEL CLOUD B1422 6 SW MOV NE GR 1 3/4 PK WND 19062/1425 PRESRR CIG 005V010 FRQ LTGICCG ALQDS TS SW MOV NE")
ephemix_e2e(NAME metar_kgfi_funnel_cloud EXPECTED metar_kgfi_funnel_cloud.out
  WORKDIR ${NO_STATIONS} ARGS --metar ${KGFI_FUNNEL})
ephemix_e2e(NAME metarwx_kgfi_funnel_cloud EXPECTED metarwx_kgfi_funnel_cloud.out
  WORKDIR ${NO_STATIONS} ARGS --metarwx ${KGFI_FUNNEL})
# DPIT of the built-in table (position 120): no type word and no day, so no
# "updated" line; 1 3/4SM over two tokens; +SNPE as two symbols; SFC VIS 2
# (whole value); OCNL LTGICCG VC NE (vicinity and direction); SLP045;
# P0012; T01830162; the four-token variable visibility VIS 1 1/2V2 1/2.
set(DPIT_VRBL_VIS "DPIT 1935Z 22015G25KT 1 3/4SM R22L/2700FT TSRA -DZ FG +SNPE SCT005 BKN010 OVC250CB 18/16 A2992 RMK AO2 PK WND 22030/1915 WSHFT 1905 FROPA TWR VIS 1 1/2 SFC VIS 2 OCNL LTGICCG VC NE TS NE MOV E SLP045 P0012 T01830162 VIS 1 1/2V2 1/2")
ephemix_e2e(NAME metar_dpit_variable_vis EXPECTED metar_dpit_variable_vis.out
  WORKDIR ${NO_STATIONS} ARGS --metar ${DPIT_VRBL_VIS})
ephemix_e2e(NAME metarwx_dpit_variable_vis EXPECTED metarwx_dpit_variable_vis.out
  WORKDIR ${NO_STATIONS} ARGS --metarwx ${DPIT_VRBL_VIS})
# A real report of data/metar/corpus.txt: AUTO; PK WND; WSHFT without FROPA;
# a recent-weather token whose first item (RA, begin and end minutes) is kept
# and whose rest (B44E45UP...) stops the recogniser; SLP945 (the 900 hPa
# range); P0001; 60001; T00280006; 10117; 20017; 53007.  The panel-mode run
# is in data/, so the shipped stations.txt gives the whole station block
# (elevation 2131 m / 0.3048 = 6991.469816 ft).
set(KBPI_CORPUS "KBPI 222353Z AUTO 36010KT 10SM SCT028 OVC035 03/01 A2950 RMK AO2 PK WND 33039/2304 WSHFT 2251 RAB10E17B44E45UPB33E44SNB17E33 SLP945 P0001 60001 T00280006 10117 20017 53007")
ephemix_e2e(NAME metar_kbpi_corpus EXPECTED metar_kbpi_corpus.out
  WORKDIR ${NO_STATIONS} ARGS --metar ${KBPI_CORPUS})
ephemix_e2e(NAME metarwx_kbpi_corpus_stations EXPECTED metarwx_kbpi_corpus_stations.out
  WORKDIR ${PROJECT_SOURCE_DIR}/data ARGS --metarwx ${KBPI_CORPUS})
# The whole "--metart" run (129 built-in reports, panel units, no banners) as
# a regression fixture; it was read through once for unset sentinels, "nan",
# "inf" and mis-decoded groups.
ephemix_e2e(NAME metart_all EXPECTED metart_all.out WORKDIR ${NO_STATIONS} ARGS --metart)

# Sky reports.  sky_case(NAME EXPECTED NOW ARGS...) runs the program with
# the present moment pinned by "--now @NOW" (epoch seconds) and LC_ALL=C,
# under TZ=UTC and under three other system zones (the system's zone plays
# no part in the report), and requires an empty standard error; its JSON
# report is validated and checked against the text.
set(SYSTEM_ZONES UTC America/New_York Australia/Lord_Howe Asia/Kolkata)
function(sky_case name expected now)
  json_check(${name} sky ARGS ${ARGN} --now @${now})
  foreach(zone IN LISTS SYSTEM_ZONES)
    string(REPLACE "/" "_" zone_tag ${zone})
    ephemix_e2e(NAME ${name}.tz_${zone_tag} EXPECTED ${expected}
      ENV TZ=${zone} STDERR= ARGS ${ARGN} --now @${now})
  endforeach()
endfunction()

set(SKY_EXAMPLE -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 -a %H:%M -b "%d %b %Y %H:%M")
# 18 December 2016, 06:30 UT: the reference figures of the usage example.
sky_case(sky_reference sky_reference.out 1482042600 ${SKY_EXAMPLE})
# No "-a", "-b" or "-t": empty formatted values, offset 5.5.
sky_case(sky_no_formats sky_no_formats.out 1482040800 -y 2016 -m 12 -d 18 28.6N 77.2E)
# South and west, UTC, the last day of a month, the second moon font.
sky_case(sky_south_west_month_end sky_south_west_month_end.out 1485820800
  -y 2017 -m 1 -d 31 33.9S 151.2W -t 0 -o 1 -a "%a %d %b %H:%M" -b "%Y-%m-%d %H:%M:%S")
# Polar night: no rise or set, no civil twilight, nautical twilight around noon.
sky_case(sky_polar_night sky_polar_night.out 1482091200
  78.2N 15.6E -y 2016 -m 12 -d 18 -t 1 -a %H:%M -b %d.%m.%Y)
# No date options: today's date at the observer's offset (20:00 UT on the
# 18th is 01:30 on the 19th at +5.5 h).
sky_case(sky_date_from_clock sky_date_from_clock.out 1482091200 28.6N 77.2E -a %H:%M -b %d.%m.%Y)
# Midnight sun: above all day (24 h in all three day-length lines), every
# twilight replaced by its "No Sun Set" line, a circumpolar Moon.
sky_case(sky_midnight_sun sky_midnight_sun.out 1498046400
  -y 2017 -m 6 -d 21 78.2N 15.6E -t 2 -a %H:%M -b "%d.%m.%Y %H:%M")

# The system clock: the same reports with the clock itself pinned by
# libfaketime.  The 32-bit build's time_t is 64 bits wide, and its clock
# calls are ones the 32-bit libfaketime does not intercept, so these run in
# the 64-bit builds only.
if(EPHEMIX_FAKETIME_PINS_CLOCK)
  ephemix_e2e(NAME sky_reference.system_clock EXPECTED sky_reference.out
    ENV FAKETIME=1482042600 STDERR= ARGS ${SKY_EXAMPLE})
  ephemix_e2e(NAME sky_date_from_clock.system_clock EXPECTED sky_date_from_clock.out
    ENV FAKETIME=1482091200 STDERR= ARGS 28.6N 77.2E -a %H:%M -b %d.%m.%Y)
endif()

# ---- Values outside their ranges ----------------------------------------------
# rejected(NAME EXPECTED STDERR ARGS...): a value that is not taken gives its
# one line on standard error, and standard output is what it would be
# without it: the usage text when the report cannot run.
function(rejected name expected stderr)
  ephemix_e2e(NAME rejected.${name} EXPECTED ${expected} ENV "STDERR=${stderr}" ARGS ${ARGN})
endfunction()
set(PLACE 28.6N 77.2E --now @1482042600)
set(NO_DATE "date outside the years 1 to 9999, ignored")
# Dates whose lunation search never ended, and ints that overflowed.
rejected(year_20000 usage_and_newline.out "ephemix: -y 20000 -m 6 -d 15: ${NO_DATE}"
  -y 20000 -m 6 -d 15 ${PLACE})
rejected(year_99999999 usage_and_newline.out "ephemix: -y 99999999: ${NO_DATE}" -y 99999999 ${PLACE})
rejected(year_minus_100000 usage_and_newline.out "ephemix: -y -100000: ${NO_DATE}" -y -100000 ${PLACE})
rejected(year_int_max usage_and_newline.out "ephemix: -y 2147483647: ${NO_DATE}" -y 2147483647 ${PLACE})
rejected(year_int_min usage_and_newline.out "ephemix: -y -2147483648: ${NO_DATE}" -y -2147483648 ${PLACE})
# Beyond the int range a whole number is held at its limit (the line names
# the value as typed).
rejected(year_beyond_int usage_and_newline.out "ephemix: -y 99999999999999999999: ${NO_DATE}"
  -y 99999999999999999999 ${PLACE})
rejected(month_int_max usage_and_newline.out "ephemix: -y 2016 -m 2147483647 -d 15: ${NO_DATE}"
  -y 2016 -m 2147483647 -d 15 ${PLACE})
rejected(month_int_min usage_and_newline.out "ephemix: -y 2016 -m -2147483648 -d 15: ${NO_DATE}"
  -y 2016 -m -2147483648 -d 15 ${PLACE})
rejected(day_int_max usage_and_newline.out "ephemix: -y 2016 -m 6 -d 2147483647: ${NO_DATE}"
  -y 2016 -m 6 -d 2147483647 ${PLACE})
rejected(day_int_min usage_and_newline.out "ephemix: -d -2147483648: ${NO_DATE}" -d -2147483648 ${PLACE})
# Offsets of 1440 hours and more never ended; 1e308 and 1e20 overflowed.
foreach(offset 1440 1e5 -100000 1e308 1e20 24.5)
  rejected(offset_${offset} sky_reference.out "ephemix: -t ${offset}: offset outside -24..24 hours, ignored"
    ${SKY_EXAMPLE} -t ${offset} --now @1482042600)
endforeach()
# One argument that two coordinate rules take; longitudes beyond 180.
rejected(latitude_and_longitude_in_one usage_and_newline.out
  "ephemix: 28.6N77.2E: read as more than one coordinate, ignored" -y 2016 -m 12 -d 18 28.6N77.2E)
rejected(longitude_1e300 usage_and_newline.out "ephemix: 1e300E: longitude outside -180..180 degrees, ignored"
  28.6N 1e300E)
rejected(longitude_181 usage_and_newline.out "ephemix: 181E: longitude outside -180..180 degrees, ignored"
  28.6N 181E)
rejected(latitude_95 usage_and_newline.out "ephemix: 95N: latitude outside -90..90 degrees, ignored"
  95N 77.2E)
# An unknown "--tz" zone is an error: no report (a report at the default
# offset would look right), exit status 2, and the closest names the
# system's database has, if any are close.
function(unknown_zone name stderr)
  ephemix_e2e(NAME rejected.${name} EXPECTED empty.out ENV STATUS=2 "STDERR=${stderr}" ARGS ${ARGN})
endfunction()
# A "--reference-date" that names no month is an error too: every
# observation time would be wrong.
unknown_zone(reference_date_form "ephemix: --reference-date 2010-11-06: write the month as YYYY-MM or the moment as YYYY-MM-DDTHH:MM[:SS]Z"
  --metar-file metar/corpus.txt --json --reference-date 2010-11-06)
unknown_zone(reference_date_month_13 "ephemix: --reference-date 2010-13: no such month (years 1 to 9999, months 01 to 12)"
  --metar "KLVK 141853Z 30009KT" --json --reference-date 2010-13)
unknown_zone(unknown_zone "ephemix: --tz Mars/Olympus_Mons: unknown time zone"
  ${SKY_EXAMPLE} --tz Mars/Olympus_Mons --now @1482042600)
unknown_zone(zone_outside_database "ephemix: --tz ../../../etc/passwd: unknown time zone"
  ${SKY_EXAMPLE} --tz ../../../etc/passwd --now @1482042600)
unknown_zone(zone_without_area "ephemix: --tz Berlin: unknown time zone, did you mean Europe/Berlin?"
  ${SKY_EXAMPLE} --tz Berlin --now @1482042600)
# Also when a later "-t" gives an offset, and in the other modes.
unknown_zone(zone_misspelt_then_offset "ephemix: --tz america/new york: unknown time zone, did you mean America/New_York?"
  ${SKY_EXAMPLE} --tz "america/new york" -t -5 --now @1482042600)
unknown_zone(zone_with_metar "ephemix: --tz Europe/Berln: unknown time zone, did you mean Europe/Berlin?"
  --tz Europe/Berln --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996")
# A "--now" that cannot be read is an error, as "--at" is: a report at the
# clock's moment would look right.
unknown_zone(bad_now "ephemix: --now 2016-12-18 06:30: no offset after the time: add Z for UTC, or the offset (+05:30)"
  ${SKY_EXAMPLE} --now @1482042600 --now "2016-12-18 06:30")
unknown_zone(now_beyond_9999 "ephemix: --now @253402300800: outside the years 1 to 9999"
  ${SKY_EXAMPLE} --now @1482042600 --now @253402300800)
unknown_zone(now_with_metar "ephemix: --now yesterday: not a time: write YYYY-MM-DDTHH:MM[:SS]Z, an offset instead of Z (+05:30), or @EPOCH_SECONDS"
  --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --json --now yesterday)
# The first and the last supported days.
sky_case(sky_year_1 sky_year_1.out 1482042600 -y 1 -m 1 -d 1 28.6N 77.2E -a "%a %d %b %Y %H:%M")
sky_case(sky_year_9999 sky_year_9999.out 1482042600 -y 9999 -m 12 -d 31 28.6N 77.2E -a "%a %d %b %Y %H:%M")

# A date that the calendar does not have gives no report in any mode (one of
# another day would look right): its line, exit status 2.
unknown_zone(no_29_february "ephemix: -y 2023 -m 2 -d 29: no such date (2023-02 has 28 days), no report"
  -y 2023 -m 2 -d 29 ${PLACE})
unknown_zone(no_month_13 "ephemix: -y 2023 -m 13 -d 1: no such month (1 to 12), no report"
  -y 2023 -m 13 -d 1 ${PLACE} --json)
unknown_zone(no_day_32 "ephemix: -d 32: no such date (2016-12 has 31 days), no report" -d 32 ${PLACE})
unknown_zone(no_day_0_json "ephemix: -y 2024 -m 3 -d 0: no such date (2024-03 has 31 days), no report"
  -y 2024 -m 3 -d 0 ${PLACE} --json)
# 29 February of a leap year is a date.
sky_case(sky_29_february_2024 sky_29_february_2024.out 1709208000
  -y 2024 -m 2 -d 29 52.5N 13.4E -t 1 -a "%Y-%m-%d %H:%M" -b "%Y-%m-%d %H:%M")

# With --json what reads standard output is a program: a position, date,
# value or option not understood as meant gives no output (no report, no
# usage text) and exit status 2 in every job, with its one line; the same
# arguments without --json keep the text's behaviour (rejected. above).
unknown_zone(json_latitude_95 "ephemix: 95N: latitude outside -90..90 degrees, ignored" 95N 13.4E --json)
unknown_zone(json_latitude_only "ephemix: 52.5N: a position needs both a latitude and a longitude"
  52.5N --json --now @1482042600)
unknown_zone(json_alone "ephemix: a position needs both a latitude and a longitude" --json)
unknown_zone(json_year_20000 "ephemix: -y 20000 -m 6 -d 15: ${NO_DATE}" -y 20000 -m 6 -d 15 ${PLACE} --json)
unknown_zone(json_bad_now
  "ephemix: --now 2016-12-18 06:30: no offset after the time: add Z for UTC, or the offset (+05:30)"
  ${SKY_EXAMPLE} --json --now "2016-12-18 06:30")
unknown_zone(json_unknown_option "ephemix: --jsno: unknown option (did you mean --json?)"
  ${SKY_EXAMPLE} --now @1482042600 --json --jsno)
unknown_zone(json_metar_unknown_option "ephemix: --hourlyy: unknown option (did you mean --hourly?)"
  --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --json --hourlyy)
unknown_zone(json_taf_stray "ephemix: 06:30: neither an option nor a coordinate, ignored"
  --taf "TAF EGLL 041100Z 0412/0518 24010KT 9999 SCT030" --reference-date 2023-06 --json 06:30)

# ---- Time zones and the present moment ----------------------------------------
# A local time in the system zone's spring-forward gap (New York, 13 March
# 2016) is printed as it is: 02:12, under every system zone.
sky_case(sky_dst_gap sky_dst_gap.out 1457872400 -y 2016 -m 3 -d 13 40.7N 0E -t -4 -a "%Y-%m-%d %H:%M")
# %Z and %z name the offset the times are given in; %s is the instant.
sky_case(sky_zone_texts sky_zone_texts.out 1482042600
  -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 -a "%H:%M %Z %z %s" -b "%d %b %Y %H:%M %Z %z %s")
# A named zone: the date's times at the offset of its local noon (CET in
# January, CEST in July), each phase date at the offset in force then (the
# changes of 26 March and 29 October 2017 fall among them).
sky_case(sky_berlin_january sky_berlin_january.out 1490011200
  -y 2017 -m 1 -d 15 52.5N 13.4E --tz Europe/Berlin -a "%H:%M %Z %z %s" -b "%d %b %Y %H:%M %Z %z %s")
sky_case(sky_berlin_july sky_berlin_july.out 1508500800
  -y 2017 -m 7 -d 15 52.5N 13.4E --tz Europe/Berlin -a "%H:%M %Z %z %s" -b "%d %b %Y %H:%M %Z %z %s")
# A requested date ten years before the present moment: the five phase dates
# all belong to the present lunation and the next.
sky_case(sky_phases_of_the_present sky_phases_of_the_present.out 1798416000
  -y 2016 -m 12 -d 18 28.6N 77.2E -a %H:%M -b "%Y-%m-%d %H:%M")

# ---- Dates on both sides of the 32-bit time_t range ------------------------------
# Weekday, day of year and month names of dates that a 32-bit time_t cannot
# hold, with a present moment after January 2038; the same bytes in the
# 64-bit and the 32-bit build.
set(WIDE_FORMATS -a "%a %d %b %Y %j %H:%M" -b "%a %d %B %Y %j %H:%M:%S")
sky_case(sky_1900_01_01 sky_1900_01_01.out 2222121600 -y 1900 -m 1 -d 1 28.6N 77.2E -t 5.5 ${WIDE_FORMATS})
sky_case(sky_1901_12_13 sky_1901_12_13.out 2222121600 -y 1901 -m 12 -d 13 51.5N 0.1W -t 0 ${WIDE_FORMATS})
sky_case(sky_2038_01_19 sky_2038_01_19.out 2222121600 -y 2038 -m 1 -d 19 40.7N 74.0W -t -5 ${WIDE_FORMATS})
sky_case(sky_2038_01_20 sky_2038_01_20.out 2222121600 -y 2038 -m 1 -d 20 40.7N 74.0W -t -5 ${WIDE_FORMATS})
sky_case(sky_2099_12_31 sky_2099_12_31.out 2222121600 -y 2099 -m 12 -d 31 33.9S 151.2E -t 11 ${WIDE_FORMATS})

# ---- Localised names ------------------------------------------------------------
# Month and weekday names, %p and %c in German and French, through LC_TIME
# and through LC_ALL; numbers keep their full stop.  A locale the system
# does not have gives the C names.
set(LOCALE_FORMATS -a "%A %d %B %I:%M %p|%c" -b "%a %d %b %Y|%x %X")
foreach(locale de_DE fr_FR)
  ephemix_e2e(NAME sky_locale_${locale}.lc_time EXPECTED sky_locale_${locale}.out
    ENV LC_ALL= LC_TIME=${locale}.UTF-8 STDERR= ARGS ${SKY_EXAMPLE} ${LOCALE_FORMATS} --now @1482042600)
  ephemix_e2e(NAME sky_locale_${locale}.lc_all EXPECTED sky_locale_${locale}.out
    ENV LC_ALL=${locale}.UTF-8 STDERR= ARGS ${SKY_EXAMPLE} ${LOCALE_FORMATS} --now @1482042600)
endforeach()
ephemix_e2e(NAME sky_locale_missing EXPECTED sky_locale_C.out
  ENV LC_ALL= LC_TIME=xx_XX.UTF-8 STDERR= ARGS ${SKY_EXAMPLE} ${LOCALE_FORMATS} --now @1482042600)

# ---- JSON and report files --------------------------------------------------------
ephemix_e2e(NAME sky_reference_json EXPECTED sky_reference.json STDERR= ARGS ${SKY_EXAMPLE} --now @1482042600 --json)
ephemix_e2e(NAME sky_berlin_july_json EXPECTED sky_berlin_july.json
  ARGS -y 2017 -m 7 -d 15 52.5N 13.4E --tz Europe/Berlin --now @1508500800 --json)
ephemix_e2e(NAME sky_polar_night_json EXPECTED sky_polar_night.json
  ARGS 78.2N 15.6E -y 2016 -m 12 -d 18 -t 1 --now @1482091200 --json)
# Berlin in 1880 kept local mean time, +00:53:28: every "local" time is
# written at +00:53, the same instant as "utc" and "epoch" (the text's
# 03:36 sunrise is 02:42:32 UTC, 03:35:32+00:53).
set(BERLIN_1880 -y 1880 -m 6 -d 21 52.5N 13.4E --tz Europe/Berlin --now 1880-06-21T10:00Z)
ephemix_e2e(NAME sky_berlin_1880_json EXPECTED sky_berlin_1880.json STDERR= ARGS ${BERLIN_1880} --json)
json_check(sky_berlin_1880 sky ARGS ${BERLIN_1880})
ephemix_e2e(NAME metar_klax_json EXPECTED metar_klax.json WORKDIR ${NO_STATIONS} ARGS --metar ${KLAX_RICH} --json)
ephemix_e2e(NAME metar_kbpi_json_stations EXPECTED metar_kbpi_stations.json
  WORKDIR ${PROJECT_SOURCE_DIR}/data ARGS --metarwx ${KBPI_CORPUS} --json)
# A file of reports: an empty line and a line of blanks give nothing, a CR
# LF line end is one line end, a report that does not decode gives its error
# output, the last line without its line feed is a report.
set(REPORTS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/reports/mixed.txt)
# Without a station directory, that is said once for the whole file.
ephemix_e2e(NAME report_file_text EXPECTED report_file_text.out WORKDIR ${NO_STATIONS}
  ENV "STDERR=${NO_STATIONS}/stations.txt: No such file or directory" ARGS --metar-file ${REPORTS})
ephemix_e2e(NAME report_file_panel EXPECTED report_file_panel.out WORKDIR ${NO_STATIONS}
  ARGS --metarwx-file ${REPORTS})
ephemix_e2e(NAME report_file_json EXPECTED report_file.jsonl WORKDIR ${NO_STATIONS}
  ENV "STDERR=${NO_STATIONS}/stations.txt: No such file or directory" ARGS --metar-file ${REPORTS} --json)
ephemix_e2e(NAME report_file_missing EXPECTED empty.out
  ENV STATUS=1 "STDERR=ephemix: /nonexistent/reports.txt: No such file or directory"
  ARGS --metar-file /nonexistent/reports.txt)

# Where the station directory is found: $EPHEMIX_STATIONS alone, else
# stations.txt in the working directory, then share/ephemix/stations.txt
# beside the program's bin directory (an installed or relocated tree), then
# the copy beside the program (the build tree).  The test directory
# (tests/fixtures/stations) and the shipped one (data/) name KPIT
# differently, which tells which was read.
set(KLVK_WX "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996 RMK AO2 SLP140 T02830094")
set(KPIT_WX "METAR KPIT 141853Z 30009KT 10SM CLR 28/09 A2996")
set(TEST_STATIONS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/stations)
ephemix_e2e(NAME station_variable_first EXPECTED metarwx_kpit_fixture.out
  ENV EPHEMIX_STATIONS=${TEST_STATIONS}/stations.txt STDERR= WORKDIR ${PROJECT_SOURCE_DIR}/data
  ARGS --metarwx ${KPIT_WX})
ephemix_station_e2e(NAME station_variable_only SETUP EXPECTED metarwx_klvk.out
  ENV EPHEMIX_STATIONS=/nonexistent/stations.txt
      "STDERR=/nonexistent/stations.txt: No such file or directory"
  ARGS --metarwx ${KLVK_WX})
ephemix_e2e(NAME station_working_directory_first EXPECTED metarwx_kpit_fixture.out
  ENV STDERR= WORKDIR ${TEST_STATIONS} ARGS --metarwx ${KPIT_WX})
ephemix_station_e2e(NAME station_installed_tree
  SETUP copy share=${TEST_STATIONS}/stations.txt beside=${PROJECT_SOURCE_DIR}/data/stations.txt
  EXPECTED metarwx_kpit_fixture.out ENV STDERR= ARGS --metarwx ${KPIT_WX})
ephemix_station_e2e(NAME station_beside_program SETUP EXPECTED metarwx_klvk_stations.out
  ENV STDERR= ARGS --metarwx ${KLVK_WX})
ephemix_station_e2e(NAME station_nowhere SETUP copy EXPECTED metarwx_klvk.out
  ENV "STDERR=stations.txt: No such file or directory" ARGS --metarwx ${KLVK_WX})
# Only a regular file is read, without blocking: anything else in the working
# directory gets one line on standard error and the search goes on.  A FIFO
# once blocked the open for ever, a link to /dev/zero grew memory until the
# process was killed, and a directory aborted "--metart" (std::bad_alloc).
set(NOT_REGULAR "STDERR=stations.txt: not a regular file")
ephemix_station_e2e(NAME station_fifo SETUP cwd=fifo EXPECTED metarwx_klvk_stations.out
  ENV ${NOT_REGULAR} ARGS --metarwx ${KLVK_WX})
ephemix_station_e2e(NAME station_dev_zero SETUP cwd=zero copy EXPECTED metarwx_klvk.out
  ENV ${NOT_REGULAR} ARGS --metarwx ${KLVK_WX})
ephemix_station_e2e(NAME station_directory SETUP cwd=directory copy EXPECTED metarwx_klvk.out
  ENV ${NOT_REGULAR} ARGS --metarwx ${KLVK_WX})
# There the line comes once for each of the 129 reports (not compared here).
ephemix_station_e2e(NAME station_directory_metart SETUP cwd=directory copy EXPECTED metart_all.out
  ARGS --metart)

# ---- Nothing lost silently ---------------------------------------------------------

# Output that cannot be written: into a full device (/dev/full) or a closed
# standard output, every mode says so in one line and exits with status 1,
# whether the failure comes at a write, at the final flush or at the close.
# (The station directory is found, so that line is the only one.)
function(unwritten name)
  ephemix_e2e(NAME unwritten_full.${name} EXPECTED empty.out WORKDIR ${PROJECT_SOURCE_DIR}/data
    ENV STDOUT=full STATUS=1 "STDERR=ephemix: standard output: No space left on device" ARGS ${ARGN})
  ephemix_e2e(NAME unwritten_closed.${name} EXPECTED empty.out WORKDIR ${PROJECT_SOURCE_DIR}/data
    ENV STDOUT=closed STATUS=1 "STDERR=ephemix: standard output: Bad file descriptor" ARGS ${ARGN})
endfunction()
unwritten(usage)
unwritten(help -h)
unwritten(long_help --help)
unwritten(version --version)
unwritten(sky ${SKY_EXAMPLE} --now @1482042600)
unwritten(sky_json ${SKY_EXAMPLE} --now @1482042600 --json)
unwritten(metar --metar ${KLVK_WX})
unwritten(metarwx_json --metarwx ${KLVK_WX} --json)
unwritten(metart --metart)
unwritten(metart_json --json --metart)
unwritten(report_file --metar-file metar/corpus.txt)
unwritten(report_file_json --metarwx-file metar/corpus.txt --json)
# A NUL in a line of a report file separates tokens as white space does:
# the text output is the one the program wrote for the same file with spaces
# in place of the NULs before a NUL ended the line's text (the banner shows a
# space), and the JSON lines are that version's with the NULs kept in
# "input" as \u0000.  Lines: a NUL between groups, one at the start, a line
# of NULs (blanks only: nothing), two NULs and a CR LF end, one at the end
# without a line feed.
set(NUL_REPORTS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/reports/nul.txt)
ephemix_e2e(NAME report_file_nul EXPECTED report_file_nul.out WORKDIR ${NO_STATIONS}
  ARGS --metar-file ${NUL_REPORTS})
ephemix_e2e(NAME report_file_nul_json EXPECTED report_file_nul.jsonl WORKDIR ${NO_STATIONS}
  ARGS --metar-file ${NUL_REPORTS} --json)
# A damaged zone file (Europe/Berlin cut to 200 bytes) names no zone: it is
# an unknown zone, not a report in UTC under the name "Europe".
ephemix_e2e(NAME damaged_zone_file EXPECTED empty.out
  ENV TZDIR=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/zones STATUS=2
      "STDERR=ephemix: --tz Europe/Berlin: unknown time zone"
  ARGS ${SKY_EXAMPLE} --tz Europe/Berlin --now @1482042600)
# A station directory that fails with a read error (/proc/self/mem read at
# its start: EIO) is said as a missing one is.
ephemix_e2e(NAME station_read_error EXPECTED metarwx_klvk.out
  ENV EPHEMIX_STATIONS=/proc/self/mem "STDERR=/proc/self/mem: Input/output error"
  ARGS --metarwx ${KLVK_WX})
# A time format whose expansion passes the formatter's bound is said; its
# values stay empty, as without "-a".
ephemix_e2e(NAME time_format_too_long EXPECTED sky_no_formats.out
  ENV "STDERR=ephemix: -a %200000H: a formatted time longer than 131070 bytes, left empty"
  ARGS -y 2016 -m 12 -d 18 28.6N 77.2E -a %200000H --now @1482040800)

# ---- Arguments not understood as they were meant ---------------------------------
# argument_word(NAME STDERR ARGS arg... SAME_AS arg...)
# argument_word(NAME STDERR ARGS arg... EXPECTED file [WORKDIR dir])
#   Every argument that is not understood as it was meant gets one line on
#   standard error (STDERR, lines separated by "\n") that names it as typed
#   and says what to write; standard output and the exit status stay those
#   of the command line the program reads it as (SAME_AS, which itself says
#   nothing), or of the EXPECTED file: the panel reads standard output only.
function(argument_word name stderr)
  cmake_parse_arguments(ARG "" "EXPECTED;WORKDIR" "ARGS;SAME_AS" ${ARGN})
  if(ARG_EXPECTED)
    if(ARG_WORKDIR)
      set(workdir WORKDIR ${ARG_WORKDIR})
    endif()
    ephemix_e2e(NAME word.${name} EXPECTED ${ARG_EXPECTED} ${workdir} ENV "STDERR=${stderr}" ARGS ${ARG_ARGS})
    return()
  endif()
  add_test(NAME e2e.word.${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_same_output.sh "${stderr}" $<TARGET_FILE:ephemix>
            ${ARG_ARGS} ::same-as:: ${ARG_SAME_AS})
  set_tests_properties(e2e.word.${name} PROPERTIES TIMEOUT 60 ENVIRONMENT
    "EPHEMIX_EMULATOR=${EPHEMIX_EMULATOR};EPHEMIX_FAKETIME_LIB=${EPHEMIX_FAKETIME_LIB}"
    ENVIRONMENT_MODIFICATION "EPHEMIX_STATIONS=unset:")
endfunction()
set(DELHI 28.6N 77.2E -a %H:%M --now @1482042600)
set(NO_POSITION "a position needs both a latitude and a longitude")
set(NO_ZONE_NAMES "-t takes hours east of UTC; for a named zone use --tz")
# An incomplete position: the usage text, as with no arguments at all.
argument_word(no_longitude "ephemix: 28.6N: ${NO_POSITION}" ARGS 28.6N -t 5.5 -a %H:%M SAME_AS)
argument_word(two_latitudes "ephemix: 77.2N: ${NO_POSITION}" ARGS 28.6N 77.2N SAME_AS)
argument_word(no_coordinate "ephemix: ${NO_POSITION}" ARGS -y 2016 -t 5.5 SAME_AS)
# Coordinates written otherwise: one line each, and none more on the position.
argument_word(numbers_without_letters
  "ephemix: 28.6 77.2: a coordinate needs N, S, E or W after its number, ignored" ARGS 28.6 77.2 SAME_AS)
argument_word(degree_signs "ephemix: 28.6°N: write 28.6N" ARGS 28.6°N 77.2°E SAME_AS)
argument_word(decimal_commas "ephemix: 28,6N: use a full stop\nephemix: 77,2E: read as 77E; write 77.2E"
  ARGS 28,6N 77,2E SAME_AS)
argument_word(longitude_decimal_comma "ephemix: 77,2E: read as 77E; write 77.2E"
  ARGS 28.6N 77,2E -a %H:%M --now @1482042600 SAME_AS 28.6N 77E -a %H:%M --now @1482042600)
argument_word(minutes_and_letter_first "ephemix: 28°36'N: write 28.6N\nephemix: E77.2: write 77.2E"
  ARGS 28°36'N E77.2 SAME_AS)
# Values of options.
argument_word(value_missing_at_end "ephemix: -y: needs a value after it, ignored" ARGS ${DELHI} -y SAME_AS ${DELHI})
# (Read as day 0, which the calendar does not have: no report, status 2.)
ephemix_e2e(NAME word.option_as_value EXPECTED empty.out ENV STATUS=2
  "STDERR=ephemix: -d -y: a value is missing after -d (-y is read as its value)\nephemix: -d -y: no such date (2016-12 has 31 days), no report"
  ARGS ${DELHI} -d -y 2016)
argument_word(offset_zone_name "ephemix: -t CET: ${NO_ZONE_NAMES}" ARGS ${DELHI} -t CET SAME_AS ${DELHI} -t 0)
argument_word(offset_zone_path "ephemix: -t Europe/Berlin: ${NO_ZONE_NAMES}"
  ARGS ${DELHI} -t Europe/Berlin SAME_AS ${DELHI} -t 0)
argument_word(offset_hours_minutes "ephemix: -t 5:30: read as 5 hours; write 5.5"
  ARGS ${DELHI} -t 5:30 SAME_AS ${DELHI} -t 5)
argument_word(offset_signed_hours_minutes "ephemix: -t +05:30: read as 5 hours; write 5.5"
  ARGS ${DELHI} -t +05:30 SAME_AS ${DELHI} -t 5)
argument_word(offset_decimal_comma "ephemix: -t 5,5: read as 5 hours; write 5.5"
  ARGS ${DELHI} -t 5,5 SAME_AS ${DELHI} -t 5)
argument_word(offset_after_utc "ephemix: -t UTC+5:30: read as 0 hours; write 5.5"
  ARGS ${DELHI} -t UTC+5:30 SAME_AS ${DELHI} -t 0)
argument_word(year_with_blank "ephemix: -y 20 16: read as 20; write 2016"
  ARGS ${DELHI} -y "20 16" SAME_AS ${DELHI} -y 20)
argument_word(year_with_exponent "ephemix: -y 1e3: read as 1; write 1000" ARGS ${DELHI} -y 1e3 SAME_AS ${DELHI} -y 1)
# The year 0 is outside the years 1 to 9999: the usage text, and no second
# line on the date.
argument_word(year_not_a_number "ephemix: -y abc: not a whole number, read as 0" ARGS ${DELHI} -y abc SAME_AS)
# (Read as month 0: no report, status 2; the line holds a ";", which an
# ENV list of ephemix_e2e would split.)
add_test(NAME e2e.word.month_name
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/e2e/check_output.sh ${CMAKE_CURRENT_SOURCE_DIR}/e2e/empty.out
          "STDERR=ephemix: -m Dec: read as 0; write 12\nephemix: -m Dec: no such month (1 to 12), no report"
          STATUS=2 -- $<TARGET_FILE:ephemix> ${DELHI} -m Dec)
set_tests_properties(e2e.word.month_name PROPERTIES TIMEOUT 60 ENVIRONMENT
  "EPHEMIX_EMULATOR=${EPHEMIX_EMULATOR};EPHEMIX_FAKETIME_LIB=${EPHEMIX_FAKETIME_LIB}"
  ENVIRONMENT_MODIFICATION "EPHEMIX_STATIONS=unset:")
argument_word(outline_not_a_number "ephemix: -o x: not a whole number, read as 0"
  ARGS ${DELHI} -o x SAME_AS ${DELHI} -o 0)
# Options that do not exist, and the closest of the option table's names.
argument_word(misspelt_option "ephemix: --metarx: unknown option (did you mean --metar?)"
  ARGS --metarx "METAR KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" SAME_AS)
argument_word(swapped_letters "ephemix: --jsno: unknown option (did you mean --json?)"
  ARGS ${DELHI} --jsno SAME_AS ${DELHI})
argument_word(single_dash "ephemix: -tz: unknown option (did you mean --tz?)"
  ARGS ${DELHI} -tz Europe/Berlin SAME_AS ${DELHI})
argument_word(value_after_equals "ephemix: --tzz=Europe/Berlin: unknown option (did you mean --tz Europe/Berlin?)"
  ARGS ${DELHI} --tzz=Europe/Berlin SAME_AS ${DELHI})
argument_word(value_attached "ephemix: -y2016: unknown option (did you mean -y 2016?)"
  ARGS ${DELHI} -y2016 SAME_AS ${DELHI})
argument_word(typeset_dash "ephemix: —jsno: unknown option (did you mean --json?)" ARGS ${DELHI} —jsno SAME_AS ${DELHI})
argument_word(unknown_short_option "ephemix: -x: unknown option (--help lists the options)"
  ARGS ${DELHI} -x SAME_AS ${DELHI})
# "--metart" ends nothing: an option after it is read ("--metart --json"
# is pinned as the built-in reports in JSON), a stray word is said.
argument_word(after_metart "ephemix: Delhi: neither an option nor a coordinate, ignored"
  ARGS --metart Delhi SAME_AS --metart)
# Arguments that belong to nothing: the rest of a value cut at a blank, a
# place's name.
argument_word(format_cut_at_blanks "ephemix: %b %Y: ignored; a value with blanks needs quotes: -b \"%d %b %Y\""
  ARGS ${DELHI} -b %d %b %Y SAME_AS ${DELHI} -b %d)
argument_word(place_name "ephemix: Delhi: neither an option nor a coordinate, ignored" ARGS Delhi SAME_AS)
# A report that cannot be decoded: its error line on standard output as
# before, and what it means on standard error.
argument_word(metar_lower_case
  "ephemix: METAR error 12: the report must start with a station identifier such as KLVK, after METAR or SPECI in capitals"
  EXPECTED metar_lower_case.out WORKDIR ${NO_STATIONS}
  ARGS --metar "metar klvk 141853Z 30009KT 10SM CLR 28/09 A2996")
# TAF forecasts: real TAFs of the corpus (data/taf/corpus.txt) of each kind,
# whole outputs in both unit modes, with the month given by
# --reference-date; the forecast for one instant and for every hour.
set(TAF_US_FM "KGCK 112336Z 1200/1224 19012KT P6SM FEW250 FM120400 36026G43KT 5SM BLDU BKN080 WS020/36050KT FM120530 36020G35KT P6SM BKN070 FM120700 36012KT P6SM SCT100 FM121000 34007KT P6SM SKC")
set(TAF_BECMG_TX "TAF SANT 040500Z 0406/0506 25005KT 5000 RA SCT030 OVC045 FEW050CB TX24/0418Z TN20/0410Z BECMG 0408/0411 18005KT 1200 RA OVC007 FEW040CB BECMG 0412/0415 VRB03KT 9999 NSW BKN030 BECMG 0417/0420 16005KT 4000 TSRA BKN025 FEW040CB")
set(TAF_PROB_TEMPO "TAF LBSF 031100Z 0312/0412 10010KT 4000 RA BKN020 OVC050 PROB30 TEMPO 0312/0316 09016G26KT 3000 SHRA SCT020CB OVC040 BECMG 0400/0402 VRB04KT BECMG 0406/0408 28012KT")
set(TAF_INTER "TAF YMAV 060521Z 0606/0706 20010KT 9999 -SHRA BKN040 FM061100 25008KT 9999 -SHRA SCT020 BKN030 FM070200 20014KT 9999 -SHRA SCT020 BKN030 INTER 0606/0607 5000 SHRA BKN035 INTER 0612/0706 4000 SHRAGS SCT015 BKN025TCU")
set(TAF_MPS "TAF UEEE 160500Z 1606/1712 28003G10MPS 9999 -SHSN BKN020CB OVC070 TEMPO 1606/1615 2100 -SHSNRA SCT007 BKN020CB OVC070 TEMPO 1615/1703 VRB01MPS 0300 SHSN FZFG VV003")
set(TAF_MILITARY "TAF KRDR 121000Z 1210/1316 28012KT 9999 OVC060 650605 QNH2955INS TEMPO 1212/1214 9000 -SHRA BECMG 1214/1215 30015G25KT 9999 BKN020 OVC030 650506 510003 QNH2961INS BECMG 1216/1217 32020G30KT 9999 SCT080 510003 QNH2964INS BECMG 1300/1301 31015KT 9999 BKN070 QNH2975INS TX11/1219Z TN03/1308Z")
foreach(mode taf tafwx)
  ephemix_e2e(NAME ${mode}_us_fm_wind_shear EXPECTED ${mode}_us_fm_wind_shear.out WORKDIR ${NO_STATIONS}
    ARGS --${mode} ${TAF_US_FM} --reference-date 2022-10)
  ephemix_e2e(NAME ${mode}_becmg_temperatures EXPECTED ${mode}_becmg_temperatures.out WORKDIR ${NO_STATIONS}
    ARGS --${mode} ${TAF_BECMG_TX} --reference-date 2022-10)
  ephemix_e2e(NAME ${mode}_mps EXPECTED ${mode}_mps.out WORKDIR ${NO_STATIONS}
    ARGS --${mode} ${TAF_MPS} --reference-date 2023-06)
endforeach()
ephemix_e2e(NAME taf_prob_tempo EXPECTED taf_prob_tempo.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11)
ephemix_e2e(NAME taf_inter EXPECTED taf_inter.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_INTER} --reference-date 2023-04)
ephemix_e2e(NAME taf_prob_inter EXPECTED taf_prob_inter.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF AGGR 251710Z 2518/2618 05015KT 9999 SCT018 PROB30 INTER 2518/2521 TSRA 5000 SCT016 SCT017CB" --reference-date 2023-06)
ephemix_e2e(NAME taf_military_icing_turbulence EXPECTED taf_military_icing_turbulence.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_MILITARY} --reference-date 2023-04)
ephemix_e2e(NAME taf_nil EXPECTED taf_nil.out WORKDIR ${NO_STATIONS}
  ARGS --taf "FBSP 220300Z 2206/2215 08004KT NIL" --reference-date 2022-10)
ephemix_e2e(NAME taf_amd EXPECTED taf_amd.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF AMD FAGG 071800Z 0718/0818 VRB03KT CAVOK TX18/0812Z TN10/0806Z BECMG 0810/0812 32010KT" --reference-date 2023-06)
ephemix_e2e(NAME taf_cor EXPECTED taf_cor.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF COR EFMA 300840Z 3009/3018 30012KT 9999 -RA OVC006 BECMG 3009/3011 SCT020 TEMPO 3009/3012 30015G25KT" --reference-date 2023-04)
# A cancellation, in the shape of an amended TAF's header.
ephemix_e2e(NAME taf_cnl EXPECTED taf_cnl.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF AMD FAGG 071900Z 0718/0818 CNL" --reference-date 2023-06)
# A cancelled or missing TAF forecasts nothing at any hour, and says why.
ephemix_e2e(NAME taf_at_cnl EXPECTED taf_at_cnl.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF AMD FAGG 071900Z 0718/0818 CNL" --reference-date 2023-06 --at 2023-06-07T20:00Z)
ephemix_e2e(NAME taf_hourly_nil_json EXPECTED taf_hourly_nil.json WORKDIR ${NO_STATIONS}
  ARGS --taf "FBSP 220300Z 2206/2208 08004KT NIL" --reference-date 2022-10 --hourly --json)
# A US military wind note ("WND 18009KT AFT 0520") is a period of its own,
# the QNH before it stays with its period; the remark text is kept.
# Groups no recogniser takes are listed last.
ephemix_e2e(NAME taf_unparsed_listed EXPECTED taf_unparsed_listed.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF LEMD 041100Z 0412/0518 24010KT 9999 SCT030 ROTOR B ECMG 0414/0416 4000" --reference-date 2023-06)
ephemix_e2e(NAME taf_at_unparsed_listed EXPECTED taf_at_unparsed_listed.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF LEMD 041100Z 0412/0518 24010KT 9999 SCT030 ROTOR B ECMG 0414/0416 4000" --reference-date 2023-06
       --at 2023-06-04T15:00Z)
ephemix_e2e(NAME taf_unparsed_remarks EXPECTED taf_unparsed_remarks.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF AMD KSKF 051000Z 0510/0616 01006KT 9999 SKC QNH2984INS WND 18009KT AFT 0520 BECMG 0610/0611 32005KT 9999 SKC QNH2990INS TX26/0521Z TN12/0512Z RMK NXT FCST BY 06Z" --reference-date 2023-04)
# The forecast for one instant: a PROB30 TEMPO in force, and a BECMG done at
# the end of its period (04 02:00: VRB04KT, the rest of the base); outside
# the validity there is none.
ephemix_e2e(NAME taf_at_prob_tempo EXPECTED taf_at_prob_tempo.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-03T14:30Z)
ephemix_e2e(NAME taf_at_becmg_done EXPECTED taf_at_becmg_done.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-04T02:00Z)
ephemix_e2e(NAME taf_at_json EXPECTED taf_at_prob_tempo.json WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at @1667485800 --json)
# The groups beside the conditions (QNH, icing, turbulence) are in force
# with them.
ephemix_e2e(NAME taf_at_military EXPECTED taf_at_military.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_MILITARY} --reference-date 2023-04 --at 2023-04-12T16:30Z)
ephemix_e2e(NAME taf_at_outside EXPECTED taf_at_outside.out WORKDIR ${NO_STATIONS}
  ARGS --tafwx ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-05T00:00Z)
ephemix_e2e(NAME taf_hourly EXPECTED taf_hourly.out WORKDIR ${NO_STATIONS}
  ARGS --tafwx "TAF LTAO 140440Z 1406/1415 VRB02KT 9999 SCT040 BKN100 TEMPO 1409/1412 4000 TSRA BKN030CB" --reference-date 2023-04 --hourly)
ephemix_e2e(NAME taf_hourly_json EXPECTED taf_hourly.json WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF LTAO 140440Z 1406/1415 VRB02KT 9999 SCT040 BKN100 TEMPO 1409/1412 4000 TSRA BKN030CB" --reference-date 2023-04 --hourly --json)
# The forecast maximum and minimum temperatures in the hours they name
# (TX24/0418Z, TN20/0410Z).
ephemix_e2e(NAME taf_at_max_temperature EXPECTED taf_at_max_temperature.out WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_BECMG_TX} --reference-date 2022-10 --at 2022-10-04T18:00Z)
ephemix_e2e(NAME taf_at_min_temperature_json EXPECTED taf_at_min_temperature.json WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_BECMG_TX} --reference-date 2022-10 --at 2022-10-04T10:30Z --json)
ephemix_e2e(NAME taf_json EXPECTED taf_becmg_temperatures.json WORKDIR ${NO_STATIONS}
  ARGS --taf ${TAF_BECMG_TX} --json --now 2022-10-05T00:00Z)
# A validity that ends after the year 9999: its end is written +10000-01-01,
# after its start, in the JSON as in the text's hours of the forecast.
ephemix_e2e(NAME taf_json_past_9999 EXPECTED taf_past_9999.json WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF KJFK 311100Z 3112/0118 31010KT P6SM SKC" --now 9999-12-31T12:00Z --json)
ephemix_e2e(NAME taf_hourly_past_9999 EXPECTED taf_hourly_past_9999.out WORKDIR ${NO_STATIONS}
  ARGS --tafwx "TAF KJFK 311100Z 3112/0118 31010KT P6SM SKC" --now 9999-12-31T12:00Z --hourly)
# The issue time against the present moment: the latest day 04 not more
# than a day ahead of 2022-11-03 is 2022-10-04 (where libfaketime pins the
# program's clock).
if(EPHEMIX_FAKETIME_PINS_CLOCK)
  ephemix_e2e(NAME taf_json_from_clock EXPECTED taf_json_from_clock.json WORKDIR ${NO_STATIONS}
    ENV FAKETIME=1667433600 ARGS --taf "TAF LTAO 040440Z 0406/0415 VRB02KT 9999 SCT040" --json)
endif()
# Files: one report per line, text and JSON Lines.
ephemix_e2e(NAME taf_file_text EXPECTED taf_file.out WORKDIR ${PROJECT_SOURCE_DIR}/tests/fixtures/reports
  ENV EPHEMIX_STATIONS=${NO_STATIONS}/stations.txt ARGS --tafwx-file tafs.txt --reference-date 2023-06)
ephemix_e2e(NAME taf_file_json EXPECTED taf_file.jsonl WORKDIR ${PROJECT_SOURCE_DIR}/tests/fixtures/reports
  ENV EPHEMIX_STATIONS=${NO_STATIONS}/stations.txt ARGS --taf-file tafs.txt --json --reference-date 2023-06)
# Values the run cannot go on without.
ephemix_e2e(NAME taf_bad_reference_date EXPECTED empty.out
  ENV STATUS=2 "STDERR=ephemix: --reference-date 2023-6: write the month as YYYY-MM or the moment as YYYY-MM-DDTHH:MM[:SS]Z"
  ARGS --taf "TAF LTAO 140440Z 1406/1415 VRB02KT 9999" --reference-date 2023-6)
# A line that is no TAF, and a validity without instants, get one line on
# standard error with the reason; the JSON keeps the written validity.
ephemix_e2e(NAME taf_no_station EXPECTED taf_no_station.out WORKDIR ${NO_STATIONS}
  ENV "STDERR=ephemix: --taf: the forecast must start with a station identifier such as EGLL, after TAF, TAF AMD or TAF COR"
  ARGS --taf "garbage text")
ephemix_e2e(NAME taf_validity_backwards_json EXPECTED taf_validity_backwards.json WORKDIR ${NO_STATIONS}
  ENV EPHEMIX_STATIONS=${TEST_STATIONS}/stations.txt
  "STDERR=ephemix: --taf: the validity ends before it begins, or when it begins (0518/0412)"
  ARGS --taf "TAF EGLL 041100Z 0518/0412 24010KT 9999 BECMG 0414/0416 4000" --reference-date 2023-06 --json)
# With --at and no --reference-date, an archived TAF's days are those around
# the --at instant, not around the present moment.
ephemix_e2e(NAME taf_at_archived EXPECTED taf_at_archived.out WORKDIR ${NO_STATIONS}
  ARGS --taf "TAF LTFG 220440Z 2206/2215 11006KT CAVOK BECMG 2206/2209 24010KT SCT025" --at 2026-08-22T10:00Z
       --now 2026-12-17T00:00Z)
ephemix_e2e(NAME taf_bad_at EXPECTED empty.out
  ENV STATUS=2 "STDERR=ephemix: --at 15:00: not a time: write YYYY-MM-DDTHH:MM[:SS]Z, an offset instead of Z (+05:30), or @EPOCH_SECONDS"
  ARGS --taf "TAF LTAO 140440Z 1406/1415 VRB02KT 9999" --at 15:00)

# ---- The forms people type -------------------------------------------------------
# Each form reads as the command line it means (SAME_AS, which says
# nothing); a form that is said gets its line.  same_form(NAME STDERR ARGS
# ... SAME_AS ...) is argument_word's check, STDERR empty for a form taken
# without a word.
set(SKY_DELHI 28.6N 77.2E -a %H:%M -b "%d %b %Y %H:%M")
# Every time form of "--now" for 2016-12-18 06:30:00 UTC.
foreach(form "2016-12-18T06:30Z" "2016-12-18T12:00:00+05:30" "2016-12-18T01:30:00-05:00"
             "2016-12-18t06:30:00.000z" "2016-12-18 06:30:00+00:00" "2016-12-18T06:30:00.999Z")
  string(MAKE_C_IDENTIFIER "${form}" tag)
  argument_word(now_form_${tag} "" ARGS ${SKY_DELHI} --now "${form}" SAME_AS ${SKY_DELHI} --now @1482042600)
endforeach()
# The moment the sky JSON writes as "now" and a phase's local time, read back.
argument_word(now_json_local "" ARGS ${SKY_DELHI} --now 2016-12-18T12:00:00+05:30 --json
  SAME_AS ${SKY_DELHI} --now @1482042600 --json)
# A leap second is the second before the next day.
argument_word(now_leap_second "" ARGS ${SKY_DELHI} --now 2016-12-31T23:59:60Z SAME_AS ${SKY_DELHI} --now @1483228799)
unknown_zone(now_leap_second_mid_day "ephemix: --now 2016-12-18T06:30:60Z: a leap second falls only at 23:59:60 UTC"
  ${SKY_DELHI} --now 2016-12-18T06:30:60Z)
# A time cut at its blank: one line that advises it quoted, with the Z it
# lacks; the advised command line is taken and means 06:30 UTC.
ephemix_e2e(NAME form.now_cut_at_blank EXPECTED empty.out ENV STATUS=2
  "STDERR=ephemix: --now 2016-12-18 06:30: a time with a blank needs quotes: --now \"2016-12-18 06:30Z\" (UTC, or the offset instead of Z: +05:30)"
  ARGS ${SKY_DELHI} --now 2016-12-18 06:30)
argument_word(now_cut_at_blank_advised "" ARGS ${SKY_DELHI} --now "2016-12-18 06:30Z"
  SAME_AS ${SKY_DELHI} --now @1482042600)
ephemix_e2e(NAME form.at_cut_at_blank EXPECTED empty.out ENV STATUS=2
  "STDERR=ephemix: --at 2022-11-03 14:30+00:00: a time with a blank needs quotes: --at \"2022-11-03 14:30+00:00\""
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-03 14:30+00:00)
argument_word(at_cut_at_blank_advised ""
  ARGS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at "2022-11-03 14:30+00:00"
  SAME_AS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-03T14:30Z)
# "--reference-date" with a full moment: the days before it, as against
# the present moment.
argument_word(reference_date_moment "" ARGS --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --json
  --reference-date 2010-11-20T00:00:00+01:00
  SAME_AS --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --json --reference-date 2010-11)
# "--option=value" for every long option that takes a value.
argument_word(equals_tz "" ARGS ${SKY_DELHI} --now @1482042600 --tz=Europe/London
  SAME_AS ${SKY_DELHI} --now @1482042600 --tz Europe/London)
argument_word(equals_now "" ARGS ${SKY_DELHI} --now=2016-12-18T06:30Z SAME_AS ${SKY_DELHI} --now @1482042600)
argument_word(equals_metar "" ARGS "--metar=KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --reference-date=2010-11 --json
  SAME_AS --metar "KLVK 141853Z 30009KT 10SM CLR 28/09 A2996" --reference-date 2010-11 --json)
argument_word(equals_at ""
  ARGS --taf=${TAF_PROB_TEMPO} --reference-date=2022-11 --at=2022-11-03T14:30Z
  SAME_AS --taf ${TAF_PROB_TEMPO} --reference-date 2022-11 --at 2022-11-03T14:30Z)
# An em or en dash for "--": read as "--", and said.
argument_word(em_dash "ephemix: —tz: a typographic dash, read as --tz" ARGS ${SKY_DELHI} --now @1482042600 —tz Europe/London
  SAME_AS ${SKY_DELHI} --now @1482042600 --tz Europe/London)
argument_word(en_dash_equals "ephemix: –now=@1482042600: a typographic dash, read as --now=@1482042600"
  ARGS ${SKY_DELHI} –now=@1482042600 SAME_AS ${SKY_DELHI} --now @1482042600)
# A minus sign with a hemisphere letter is refused; both advised forms are
# taken (the west one is the report of 74.0W as ever).
unknown_zone(signed_west "ephemix: -74.0W: a minus sign and a hemisphere letter, refused: write 74.0E (east) or 74.0W (west)"
  40.7N -74.0W --now @1482042600)
unknown_zone(signed_south_json "ephemix: -33.87s: a minus sign and a hemisphere letter, refused: write 33.87n (north) or 33.87s (south)"
  -33.87s 151.2E --json --now @1482042600)
argument_word(signed_west_advised "" ARGS 40.7N 74.0W --now @1482042600 SAME_AS 40.7N 74W --now @1482042600)
argument_word(signed_west_advised_east "" ARGS 40.7N 74.0E --now @1482042600 SAME_AS 40.7N 74E --now @1482042600)
# "--tz GMT+1" means an hour east: the advice's -t and Etc zone both say so.
unknown_zone(zone_gmt_plus_1 "ephemix: --tz GMT+1: unknown time zone: for 1 hour east of UTC write -t 1 or --tz Etc/GMT-1 (POSIX zones count hours west of UTC, with the sign inverted: Etc/GMT+1 is 1 hour west)"
  ${SKY_DELHI} --now @1482042600 --tz GMT+1)
argument_word(zone_gmt_plus_1_advised "" ARGS ${SKY_DELHI} --now @1482042600 -t 1
  SAME_AS ${SKY_DELHI} --now @1482042600 --tz Etc/GMT-1)
unknown_zone(zone_utc_minus_5_30 "ephemix: --tz UTC-5:30: unknown time zone: for 5.5 hours west of UTC write -t -5.5"
  ${SKY_DELHI} --now @1482042600 --tz UTC-5:30)
# Abbreviations: the zones that use them.
unknown_zone(zone_pst "ephemix: --tz PST: unknown time zone, did you mean America/Los_Angeles or America/Vancouver?"
  ${SKY_DELHI} --now @1482042600 --tz PST)
unknown_zone(zone_bst "ephemix: --tz BST: unknown time zone, did you mean Europe/London?"
  ${SKY_DELHI} --now @1482042600 --tz BST)
argument_word(zone_bst_advised "" ARGS ${SKY_DELHI} --now @1482042600 --tz Europe/London
  SAME_AS ${SKY_DELHI} --now @1482042600 --tz GB)
