# Checks the include floors of src/ (run with cmake -P):
#   SRC_DIR                 the src/ folder
#   FORBIDDEN_INCLUDE_DIRS  Qt's widget, GUI and chart header folders
# Every folder below has a place in FLOORS, lowest first. A file may include
# its own folder and folders listed before it, never one listed after it, so
# no include runs upward and no two folders include each other. A file in
# src/core may include no header of Qt's widget, GUI or chart modules. Only
# platform files (<name>_unix.*, <name>_win.*) may branch on Q_OS_*.
set(FLOORS
    core/shell
    core/model
    core/device
    core/curves
    core/presets
    core/eq
    core/update
    gui/widgets
    gui/chart
    gui/sidebar
    gui/update
    gui/settings
    gui/mainwindow
    app)

set(errors "")
file(GLOB_RECURSE sources RELATIVE ${SRC_DIR} ${SRC_DIR}/*.h ${SRC_DIR}/*.cpp)

set(forbidden_dirs "")
foreach(dir IN LISTS FORBIDDEN_INCLUDE_DIRS)
    if(dir MATCHES "/Qt(Widgets|Gui|Charts|OpenGL)(/[^/]*)?$")
        list(APPEND forbidden_dirs ${dir})
    endif()
endforeach()

foreach(source IN LISTS sources)
    # What differs between platforms lives in <name>_unix.* and <name>_win.*,
    # which the build chooses between.
    if(NOT source MATCHES "_(unix|win)\\.(cpp|h)$")
        file(STRINGS ${SRC_DIR}/${source} branches REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[ \t(].*Q_OS_")
        foreach(line IN LISTS branches)
            string(APPEND errors "  ${source}: platform branch in a shared file: ${line}\n")
        endforeach()
    endif()
    get_filename_component(folder ${source} DIRECTORY)
    list(FIND FLOORS ${folder} floor)
    if(floor EQUAL -1)
        string(APPEND errors "  ${source}: folder ${folder} has no floor in cmake/CheckLayers.cmake\n")
        continue()
    endif()
    file(STRINGS ${SRC_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
        # Both forms reach src/ through the include path, so both are checked.
        if(line MATCHES "#[ \t]*include[ \t]*[\"<](core/[a-z]+|gui/[a-z]+|app)/[^\">]+[\">]")
            set(target ${CMAKE_MATCH_1})
            list(FIND FLOORS ${target} target_floor)
            if(target_floor GREATER floor)
                string(APPEND errors "  ${source}: includes upward into ${target}: ${line}\n")
            endif()
        elseif(folder MATCHES "^core/" AND line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            set(header ${CMAKE_MATCH_1})
            if(header MATCHES "^Qt(Widgets|Gui|Charts|OpenGL)/")
                string(APPEND errors "  ${source}: core includes a GUI header: ${line}\n")
            else()
                foreach(dir IN LISTS forbidden_dirs)
                    if(EXISTS ${dir}/${header} AND NOT IS_DIRECTORY ${dir}/${header})
                        string(APPEND errors "  ${source}: core includes a GUI header: ${line}\n")
                        break()
                    endif()
                endforeach()
            endif()
        endif()
    endforeach()
endforeach()

if(errors)
    message(FATAL_ERROR "Include floors or platform files broken:\n${errors}")
endif()
