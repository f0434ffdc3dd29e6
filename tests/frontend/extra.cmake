# The front end's drawing, text and audio pieces, without a window.
if(TARGET tubesort_sdl)
  target_link_libraries(test_frontend PRIVATE tubesort_sdl)
else()
  message(WARNING "test_frontend needs SDL2, SDL2_ttf and libpng (scripts/setup installs them)")
endif()
# The web build's text layout (stb_truetype, from libstb-dev) is checked against SDL_ttf here.
if(EXISTS /usr/include/stb/stb_truetype.h)
  target_sources(test_frontend PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/web/stb_font.cpp)
else()
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/stb_text_layout_test.cpp PROPERTIES HEADER_FILE_ONLY ON)
endif()
