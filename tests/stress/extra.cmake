# A short quit stress against the real program with the emulated device
# preloaded (the long one is run by hand, see quit-stress.sh).
add_test(NAME quit_stress
    COMMAND ${PROJECT_SOURCE_DIR}/tests/stress/quit-stress.sh -b ${PROJECT_BINARY_DIR} -n 20 -j 4 -t 2000)
set_tests_properties(quit_stress PROPERTIES TIMEOUT 300)
