# End-to-end cases: the program's whole output against tests/e2e/*.out.

ephemix_e2e(NAME usage_no_arguments EXPECTED usage_and_newline.out)
