# What `cmake --install` and the Debian package (`make package`) put where. The programs find
# their assets at PREFIX/share/tubesort from PREFIX/bin (src/platform/assets.h).
include(GNUInstallDirs)

set(tubesort_app_id com.example.tubesort)
set(tubesort_programs tubesort tubesort-headless tubesort-levels)
foreach(program ${tubesort_programs})
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/man/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tubesort)
# Translations go beside the assets' folder when there are any:
#   ${CMAKE_INSTALL_LOCALEDIR}/LANG/LC_MESSAGES/tubesort.mo
install(FILES ${CMAKE_SOURCE_DIR}/data/${tubesort_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${tubesort_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LICENSES/DejaVu-fonts.txt ${CMAKE_SOURCE_DIR}/README.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icon in the hicolor sizes, drawn at build time by the game's art code.
if(TARGET tubesort-artsheet)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
  set(icon_files "")
  foreach(size 16 24 32 48 64 128 256 512)
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/tubesort.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND tubesort-artsheet --icons ${icon_dir}
    DEPENDS tubesort-artsheet
    COMMENT "Drawing the application icon" VERBATIM)
  add_custom_target(tubesort_icons ALL DEPENDS ${icon_files})
  install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The Debian package: `cpack -G DEB` in the build folder (make package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tubesort)
set(CPACK_PACKAGE_VENDOR "The tubesort developers")
set(CPACK_PACKAGE_CONTACT "The tubesort developers <tubesort@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour-sort puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
  "Tubes hold stacks of coloured balls: pour the top run of one colour onto an empty tube or a matching top until every colour fills one tube. With a solver for hints, boosters, rewards and a level writer.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://tubesort.example.com/")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries' packages are worked out by dpkg-shlibdeps; the fonts are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Opened at run time for the reminders where the desktop has no scheduler.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify4")
include(CPack)
