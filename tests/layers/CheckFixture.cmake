# Runs cmake/CheckLayers.cmake on one fixture tree (run with cmake -P):
#   CHECKER                 cmake/CheckLayers.cmake
#   FIXTURE                 the fixture's src/-like folder
#   FORBIDDEN_INCLUDE_DIRS  passed on to the checker
#   EXPECT                  a regular expression the checker's complaint must
#                           match; empty when the tree is clean and must pass
# A checker that passes a broken tree, or fails it for another reason than the
# one planted, fails this test.
execute_process(
    COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${FIXTURE}
        "-DFORBIDDEN_INCLUDE_DIRS=${FORBIDDEN_INCLUDE_DIRS}" -P ${CHECKER}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

if(EXPECT STREQUAL "")
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The clean tree ${FIXTURE} was refused:\n${output}")
    endif()
elseif(result EQUAL 0)
    message(FATAL_ERROR "The broken tree ${FIXTURE} passed; expected a complaint matching: ${EXPECT}")
elseif(NOT output MATCHES "${EXPECT}")
    message(FATAL_ERROR "The broken tree ${FIXTURE} failed for another reason; expected: ${EXPECT}\n${output}")
else()
    message(STATUS "Refused as expected: ${FIXTURE}")
endif()
