# Runs make_stations and checks that its output is byte-identical to the
# committed data/stations.txt.
#   cmake -DGENERATOR=exe [-DEMULATOR=prog] -DINPUT_DIR=dir -DCOMMITTED=file
#         -DOUTPUT=file -P check_stations.cmake
execute_process(
  COMMAND ${EMULATOR} ${GENERATOR} ${INPUT_DIR} ${OUTPUT}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_stations failed (${status})")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${OUTPUT}
  RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR
    "${COMMITTED} differs from what make_stations writes (${OUTPUT}); "
    "regenerate it with: cmake --build <build dir> --target stations")
endif()
