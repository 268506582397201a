# Installation (cmake --install, DESTDIR respected), in the GNU layout under
# the prefix:
#   bin/ephemix                          the program
#   share/ephemix/stations.txt           the station directory; the program
#                                        finds it from bin/ through
#                                        ../share/ephemix, so a relocated
#                                        tree (DESTDIR, an extracted package)
#                                        works as installed
#   share/ephemix/schemas/*.schema.json  the JSON Schemas of --json
#   share/man/man1/ephemix.1.gz          the manual page
#   share/doc/ephemix/                   README, the sky report's accuracy
#                                        (docs/ACCURACY.md), Debian copyright
#                                        (which holds the licences) and
#                                        changelog, the station data's
#                                        sources and licences
#   share/bash-completion/completions/ephemix
#   share/lintian/overrides/ephemix      why stations.txt lies outside doc/
# The package (cmake/package.cmake) is this same tree under /usr.
include(GNUInstallDirs)

install(TARGETS ephemix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/stations.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/ephemix)
install(FILES schemas/sky.schema.json schemas/metar.schema.json schemas/metar-lines.schema.json
  schemas/taf.schema.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/ephemix/schemas)

# The manual page carries the project's version; it is installed compressed
# (gzip -n: no name or time stamp in the header, so the file is reproducible).
configure_file(man/ephemix.1.in ${PROJECT_BINARY_DIR}/ephemix.1 @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/ephemix.1.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/ephemix.1 > ${PROJECT_BINARY_DIR}/ephemix.1.gz
  DEPENDS ${PROJECT_BINARY_DIR}/ephemix.1
  COMMENT "Compressing the manual page")
# Debian's changelog of the package, compressed the same way.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
# The README as an installed user reads it: its examples run the program
# from the build tree (build/program/ephemix), the installed one is on the
# PATH; the accuracy page it links to lies beside it.  Compressed as Debian
# installs documentation.
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/README.md.gz
  COMMAND sed -e "s#build/program/ephemix#ephemix#g" -e "s#docs/ACCURACY.md#ACCURACY.md.gz#g"
          ${PROJECT_SOURCE_DIR}/README.md | gzip -9 -n > ${PROJECT_BINARY_DIR}/README.md.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md
  COMMENT "Compressing the README")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/ACCURACY.md.gz
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/ACCURACY.md > ${PROJECT_BINARY_DIR}/ACCURACY.md.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/ACCURACY.md
  COMMENT "Compressing the accuracy page")
add_custom_target(install_docs ALL
  DEPENDS ${PROJECT_BINARY_DIR}/ephemix.1.gz ${PROJECT_BINARY_DIR}/changelog.gz
          ${PROJECT_BINARY_DIR}/README.md.gz ${PROJECT_BINARY_DIR}/ACCURACY.md.gz)

install(FILES ${PROJECT_BINARY_DIR}/ephemix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence is in Debian's copyright file, not a file of its own.
install(FILES ${PROJECT_BINARY_DIR}/README.md.gz ${PROJECT_BINARY_DIR}/ACCURACY.md.gz packaging/copyright
              ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES data/airports/SOURCES.md
              data/airports/airportsdata_LICENSE.txt
              data/airports/ourairports_LICENSE.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/airports)
install(FILES packaging/bash-completion/ephemix
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES packaging/lintian-overrides RENAME ephemix
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)

# A stripped install (--strip, as the package is made) also drops the
# compilers' identification notes (.comment) from the program.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ephemix\"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"objcopy --remove-section=.comment failed\")
    endif()
  endif()
")
