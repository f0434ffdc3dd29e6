# The front end's drawing, text and audio pieces, without a window.
if(TARGET tubesort_sdl)
  target_link_libraries(test_frontend PRIVATE tubesort_sdl)
else()
  message(WARNING "test_frontend needs SDL2, SDL2_ttf and SDL2_mixer (scripts/setup installs them)")
endif()
