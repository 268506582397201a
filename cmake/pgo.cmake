# Profile-guided optimisation of the library (GCC, native builds).
#
# Before the library is compiled, a second build of the program with
# counters (pgo-train/ in the build directory, laid out as this one) runs the
# METAR corpus through the four batch modes, the built-in test reports and a
# few sky reports (cmake/pgo-train.cmake).  The library is then compiled
# with that profile: GCC lays out the decoder's and the JSON writer's
# branches for the paths real reports take and inlines along them.  A report
# of the corpus then takes about a fifth fewer instructions.
#
# The profile is a release step, off by default: it about doubles the CPU
# time of a first build, and a change to any source of the library trains
# again and recompiles the whole library.  scripts/package turns it on, as
# does the release build that the README and docs/DEVELOPING.md recommend
# for speed (-DEPHEMIX_PGO=ON).
#
# The training is deterministic (one thread, fixed input and moment), so two
# builds of the same sources use the same profile.  The profile's file names
# are relative to each build directory (-fprofile-prefix-path), and both
# builds name their objects alike, so each unit finds its counters.  A new
# profile compiles the library again.
option(EPHEMIX_PGO "Optimise the library with a profile of the METAR batch modes (GCC)" OFF)

if(EPHEMIX_PGO AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CROSSCOMPILING
   AND NOT EPHEMIX_SANITIZE AND NOT EPHEMIX_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(pgo_profile ${PROJECT_BINARY_DIR}/pgo-profile)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" pgo_config)
  add_custom_target(ephemix_profile
    COMMAND ${CMAKE_COMMAND}
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DTRAIN_DIR=${PROJECT_BINARY_DIR}/pgo-train
            -DPROFILE_DIR=${pgo_profile} -DGENERATOR=${CMAKE_GENERATOR}
            -DCOMPILER=${CMAKE_CXX_COMPILER} -DBUILD_TYPE=${CMAKE_BUILD_TYPE}
            -DCXX_FLAGS=${CMAKE_CXX_FLAGS} -DCXX_FLAGS_CONFIG=${CMAKE_CXX_FLAGS_${pgo_config}}
            -P ${PROJECT_SOURCE_DIR}/cmake/pgo-train.cmake
    BYPRODUCTS ${pgo_profile}/profile.stamp
    COMMENT "Profile of the METAR batch modes"
    VERBATIM)
  add_dependencies(ephemix_core ephemix_profile)
  set_source_files_properties(${EPHEMIX_UNITS} PROPERTIES OBJECT_DEPENDS ${pgo_profile}/profile.stamp)
  target_compile_options(ephemix_core PRIVATE
    -fprofile-use=${pgo_profile} -fprofile-prefix-path=${PROJECT_BINARY_DIR}
    -Wno-missing-profile -Wno-error=coverage-mismatch
    # The debug information leaves out the options, which name the build
    # directory, so that builds in different directories give the same program.
    -gno-record-gcc-switches)
endif()
