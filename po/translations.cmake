# The captions' translations: po/<language>.po, compiled by msgfmt into
# <build>/locale/<language>/LC_MESSAGES/tubesort.mo (where the game finds them in a build tree)
# and installed under the locale directory.
include(GNUInstallDirs)
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
set(TUBESORT_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
file(GLOB tubesort_po_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.po)
set(tubesort_mo_files)
foreach(po ${tubesort_po_files})
  get_filename_component(language ${po} NAME_WE)
  set(mo ${TUBESORT_LOCALE_DIR}/${language}/LC_MESSAGES/tubesort.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TUBESORT_LOCALE_DIR}/${language}/LC_MESSAGES
    COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
    DEPENDS ${po} VERBATIM)
  list(APPEND tubesort_mo_files ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(translations ALL DEPENDS ${tubesort_mo_files})
