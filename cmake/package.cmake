# The Debian package's control fields.  scripts/package stages the install
# rules (cmake/install.cmake) under /usr and builds the package from that tree
# with dpkg-deb, adding the fields that depend on the built tree: the
# architecture, the dependencies (dpkg-shlibdeps) and the installed size.
#
# The maintainer is a placeholder unless the build is given one
# (-DEPHEMIX_MAINTAINER="Name <address>"; scripts/package passes
# $DEBFULLNAME <$DEBEMAIL> when they are set, as Debian's own tools read them).
set(EPHEMIX_MAINTAINER "The ephemix developers <ephemix@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

# tzdata gives --tz its zones; jq reads the JSON (the README's and contrib/'s
# examples); bash-completion loads the completion.  The program is the same
# for every architecture that runs it, so it satisfies a foreign package's
# dependency (Multi-Arch: foreign).
set(EPHEMIX_DEB_FIELDS "Package: ephemix
Version: ${PROJECT_VERSION}
Multi-Arch: foreign
Maintainer: ${EPHEMIX_MAINTAINER}
Section: utils
Priority: optional
Recommends: tzdata, libcurl4
Suggests: jq, bash-completion
Description: Sun and Moon times and METAR decoding for a weather panel
 ephemix is a command-line program that feeds a desktop weather panel,
 which runs it and reads what it prints.
 .
 For a date and a place it prints a sky report, one key and value a line
 or as JSON: Sun and Moon rise, set and meridian transit, day length,
 civil, nautical and astronomical twilight, the present azimuth and
 declination of both bodies, the Moon's age, illuminated fraction, phase
 dates, phase name and picture.
 .
 It also decodes one METAR or SPECI aviation weather report, body and
 remarks, into a labelled text report or JSON, in the report's own units or
 in the panel's (miles per hour, statute miles, degrees Fahrenheit, inches
 of mercury), and names the reporting station from its station directory.
 Files and streams of reports are decoded line by line.
")
file(WRITE ${PROJECT_BINARY_DIR}/package-control.in "${EPHEMIX_DEB_FIELDS}")
