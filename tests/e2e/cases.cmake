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
