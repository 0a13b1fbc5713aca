# The chart's picture test at the fractional screen scales users meet (the
# plain run above is scale 1).
foreach(scale IN ITEMS 1.25 1.0008)
    add_test(NAME tst_chartscales_${scale}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/run-in-tempdir.sh $<TARGET_FILE:tst_chartscales>)
    set_tests_properties(tst_chartscales_${scale} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=${scale};KO_SOURCE_DIR=${PROJECT_SOURCE_DIR};KO_BINARY_DIR=${PROJECT_BINARY_DIR}")
endforeach()
