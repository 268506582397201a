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
set(NO_STATIONS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/no_stations)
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

# Sky reports with the clock pinned (FAKETIME, epoch seconds), TZ and LC_ALL set.
set(SKY_EXAMPLE -y 2016 -m 12 -d 18 28.6N 77.2E -t 5.5 -a %H:%M -b "%d %b %Y %H:%M")
# 18 December 2016, 06:30 UT: the reference figures of the usage example.
ephemix_e2e(NAME sky_reference EXPECTED sky_reference.out
  ENV FAKETIME=1482042600 ARGS ${SKY_EXAMPLE})
# The system's own time zone shifts nothing.
ephemix_e2e(NAME sky_reference_other_zone EXPECTED sky_reference.out
  ENV FAKETIME=1482042600 TZ=America/New_York ARGS ${SKY_EXAMPLE})
# No "-a", "-b" or "-t": empty formatted values, offset 5.5.
ephemix_e2e(NAME sky_no_formats EXPECTED sky_no_formats.out
  ENV FAKETIME=1482040800 ARGS -y 2016 -m 12 -d 18 28.6N 77.2E)
# South and west, UTC, the last day of a month, the second moon font.
ephemix_e2e(NAME sky_south_west_month_end EXPECTED sky_south_west_month_end.out
  ENV FAKETIME=1485820800
  ARGS -y 2017 -m 1 -d 31 33.9S 151.2W -t 0 -o 1 -a "%a %d %b %H:%M" -b "%Y-%m-%d %H:%M:%S")
# Polar night: no rise or set, no civil twilight, nautical twilight around noon.
ephemix_e2e(NAME sky_polar_night EXPECTED sky_polar_night.out
  ENV FAKETIME=1482091200 ARGS 78.2N 15.6E -y 2016 -m 12 -d 18 -t 1 -a %H:%M -b %d.%m.%Y)
# No date options: today's date at the observer's offset (20:00 UT on the
# 18th is 01:30 on the 19th at +5.5 h).
ephemix_e2e(NAME sky_date_from_clock EXPECTED sky_date_from_clock.out
  ENV FAKETIME=1482091200 ARGS 28.6N 77.2E -a %H:%M -b %d.%m.%Y)
# Midnight sun: above all day (24 h in all three day-length lines), every
# twilight replaced by its "No Sun Set" line, a circumpolar Moon.
ephemix_e2e(NAME sky_midnight_sun EXPECTED sky_midnight_sun.out
  ENV FAKETIME=1498046400 ARGS -y 2017 -m 6 -d 21 78.2N 15.6E -t 2 -a %H:%M -b "%d.%m.%Y %H:%M")
