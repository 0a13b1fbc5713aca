# The reconnect table runs one report order per test, so the orders run side
# by side; the plain run takes the first order and the other test functions.
set(reconnect_env "QT_QPA_PLATFORM=offscreen;KO_SOURCE_DIR=${PROJECT_SOURCE_DIR};KO_BINARY_DIR=${PROJECT_BINARY_DIR}")
set_tests_properties(tst_reconnect PROPERTIES ENVIRONMENT "${reconnect_env};KO_REPORT_ORDERS=mask-before-id")
foreach(order IN ITEMS mask-after-id mask-late id-first no-mask mask-current-id mask-id-current
                       id-current-mask id-mask-current)
    add_test(NAME tst_reconnect_${order}
        COMMAND ${PROJECT_SOURCE_DIR}/tests/run-in-tempdir.sh $<TARGET_FILE:tst_reconnect> followsTheDevice)
    set_tests_properties(tst_reconnect_${order} PROPERTIES
        TIMEOUT 300
        ENVIRONMENT "${reconnect_env};KO_REPORT_ORDERS=${order}")
endforeach()
