# The include-floor checker run on small trees: each broken tree holds one
# planted fault the checker must name; the clean tree must pass.
set(layers_fixture_cases
    "clean|"
    "core_includes_gui|Model.h: includes upward into gui/widgets"
    "gui_includes_app|Knob.h: includes upward into app"
    "lower_core_includes_higher|Base.h: includes upward into core/model"
    "angle_bracket_upward|Base.h: includes upward into gui/widgets"
    "qtgui_in_core|Model.h: core includes a GUI header: #include <QtGui/QColor>"
    "qwidget_in_core|Model.h: core includes a GUI header: #include <QWidget>"
    "unknown_folder|folder core/misc has no floor"
    "platform_branch_in_shared_file|Paths.cpp: platform branch in a shared file: #  if defined.Q_OS_WIN")
foreach(case IN LISTS layers_fixture_cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 fixture)
    list(LENGTH fields field_count)
    set(expect "")
    if(field_count GREATER 1)
        list(GET fields 1 expect)
    endif()
    add_test(NAME layers_fixture_${fixture} COMMAND ${CMAKE_COMMAND}
        -DCHECKER=${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
        -DFIXTURE=${CMAKE_CURRENT_LIST_DIR}/fixtures/${fixture}
        "-DFORBIDDEN_INCLUDE_DIRS=${Qt5Widgets_INCLUDE_DIRS};${Qt5Gui_INCLUDE_DIRS};${Qt5Charts_INCLUDE_DIRS}"
        "-DEXPECT=${expect}"
        -P ${CMAKE_CURRENT_LIST_DIR}/CheckFixture.cmake)
endforeach()
