# The Debian package, made by CPack's DEB generator from the install rules
# (cmake/install.cmake) under /usr.  scripts/package builds it into dist/.
set(EPHEMIX_MAINTAINER "The ephemix developers <ephemix@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ephemix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ephemix developers")
set(CPACK_PACKAGE_CONTACT ${EPHEMIX_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ephemix_X.Y.Z_<arch>.deb; the dependencies (libc6) come from
# dpkg-shlibdeps, run on the installed program.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${EPHEMIX_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[Sun and Moon times and METAR translation for a weather panel
ephemix is a command-line program that feeds a desktop weather panel,
which runs it and reads what it prints.
.
For a date and a place it prints a sky report, one key and value a line
or as JSON:
Sun and Moon rise, set and meridian transit, day length, civil, nautical
and astronomical twilight, the present azimuth and declination of both
bodies, the Moon's age, illuminated fraction, phase dates, phase name and
picture.
.
It also decodes one METAR or SPECI aviation weather report, body and
remarks, into a labelled text report or JSON, in the report's own units or
in the panel's (miles per hour, statute miles, degrees Fahrenheit, inches
of mercury), and names the reporting station from its station directory.
Files and streams of reports are decoded line by line.]])

include(CPack)
