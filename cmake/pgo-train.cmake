# The profile of cmake/pgo.cmake: builds the program with counters in
# TRAIN_DIR and, when that program (or this script, or the data it reads) is
# newer than the profile, runs it into an empty PROFILE_DIR: the METAR
# corpus in the four batch modes, the built-in test reports, and sky reports
# at a fixed moment.
#   cmake -DSOURCE_DIR= -DTRAIN_DIR= -DPROFILE_DIR= -DGENERATOR= -DCOMPILER=
#         -DBUILD_TYPE= -DCXX_FLAGS= -DCXX_FLAGS_CONFIG= -P pgo-train.cmake

# Runs a command; its output is shown only when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "profile: ${ARGN} failed (${status}):\n${out}")
  endif()
endfunction()

if(NOT EXISTS ${TRAIN_DIR}/CMakeCache.txt)
  string(TOUPPER "${BUILD_TYPE}" config)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${TRAIN_DIR} -G ${GENERATOR}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${COMPILER}
      -DEPHEMIX_PGO=OFF -DBUILD_TESTING=OFF -DEPHEMIX_BENCHMARKS=OFF
      "-DCMAKE_CXX_FLAGS=${CXX_FLAGS} -fprofile-generate=${PROFILE_DIR} -fprofile-prefix-path=${TRAIN_DIR} -fprofile-update=single"
      "-DCMAKE_CXX_FLAGS_${config}=${CXX_FLAGS_CONFIG}"
      -DCMAKE_EXE_LINKER_FLAGS=-fprofile-generate)
endif()
run(${CMAKE_COMMAND} --build ${TRAIN_DIR} --target ephemix)

set(trainer ${TRAIN_DIR}/ephemix)
set(stamp ${PROFILE_DIR}/profile.stamp)
set(corpus ${SOURCE_DIR}/data/metar/corpus.txt)
set(stale FALSE)
foreach(input ${trainer} ${CMAKE_CURRENT_LIST_FILE} ${corpus} ${SOURCE_DIR}/data/stations.txt)
  if(${input} IS_NEWER_THAN ${stamp})
    set(stale TRUE)
  endif()
endforeach()
if(stale)
  file(REMOVE_RECURSE ${PROFILE_DIR})
  file(MAKE_DIRECTORY ${PROFILE_DIR})
  # The runs name their files relative to data/, their working directory:
  # the counters must not depend on where the sources lie (a longer path
  # takes other branches of the string code, and the profile, and so the
  # program, would differ between two directories).
  set(ENV{EPHEMIX_STATIONS} stations.txt)
  set(ENV{LC_ALL} C)
  # One run a line of arguments separated by "|".  Every run is at a fixed
  # moment (--now): the JSON resolves a report's day of the month against
  # the present moment, and counters taken at the time of the build would
  # differ from one build to the next.
  set(moment 2016-12-18T06:30Z)
  set(runs)
  foreach(mode --metar-file --metarwx-file)
    list(APPEND runs "${mode}|metar/corpus.txt|--now|${moment}" "${mode}|metar/corpus.txt|--json|--now|${moment}")
  endforeach()
  list(APPEND runs "--metart|--now|${moment}")
  # Sky reports at a fixed moment: a day with every event, and polar day
  # and night.
  foreach(place "28.6N|77.2E|-t|5.5" "78.2N|15.6E|-t|1" "69.6S|2.5W|-t|0")
    foreach(date "-y|2016|-m|12|-d|18" "-y|2017|-m|6|-d|21")
      list(APPEND runs "${date}|${place}|--now|${moment}"
                       "${date}|${place}|--now|${moment}|--json")
    endforeach()
  endforeach()
  foreach(run IN LISTS runs)
    string(REPLACE "|" ";" args "${run}")
    string(REPLACE "|" " " shown "${run}")
    execute_process(COMMAND ${trainer} ${args} OUTPUT_FILE /dev/null
                    WORKING_DIRECTORY ${SOURCE_DIR}/data
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
      message(FATAL_ERROR "profile: ephemix ${shown} failed (${status}):\n${err}")
    endif()
  endforeach()
  file(TOUCH ${stamp})
endif()
