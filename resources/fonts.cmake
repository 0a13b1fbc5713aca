# The application font is taken from the system's WenQuanYi Micro Hei at build
# time (Debian package fonts-wqy-microhei) and compiled into the gui library as
# the resource "fonts" (Q_INIT_RESOURCE(fonts)). The font file is not kept in
# the repository. Without the package the resource is empty and the program
# starts with the platform font ("Can not load font").
set(KO_FONT_FILE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc CACHE FILEPATH
    "Font compiled in as the application font")
set(font_dir ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(font_qrc ${CMAKE_CURRENT_BINARY_DIR}/fonts.qrc)
if(EXISTS ${KO_FONT_FILE})
    configure_file(${KO_FONT_FILE} ${font_dir}/app-font.ttc COPYONLY)
    set(font_entry "<file alias=\"SourceHanSansCN-Bold.ttf\">fonts/app-font.ttc</file>")
else()
    message(WARNING "${KO_FONT_FILE} not found: building without the embedded font")
    set(font_entry "")
endif()
file(WRITE ${font_qrc}.in
    "<RCC>\n  <qresource prefix=\"/ThirdPartyResources/fonts\">\n    ${font_entry}\n  </qresource>\n</RCC>\n")
configure_file(${font_qrc}.in ${font_qrc} COPYONLY)
# A 5 MB font as a C array is slow to compile; rcc writes it into an object file directly.
qt5_add_big_resources(font_objects ${font_qrc} OPTIONS -no-compress)
target_sources(kovalin_gui PRIVATE ${font_objects})
