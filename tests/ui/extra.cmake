# The front-end tests drive the real game in an SDL window: they need the SDL front end and the
# game's set-up code from app/game, and they start themselves under xvfb-run (ui_main.cpp).
if(TARGET tubesort_sdl AND TARGET tubesort_content)
  target_sources(test_ui PRIVATE
    ${CMAKE_SOURCE_DIR}/app/game/game_setup.cpp
    ${CMAKE_SOURCE_DIR}/app/game/board_demo.cpp)
  target_include_directories(test_ui PRIVATE ${CMAKE_SOURCE_DIR}/app/game)
  target_link_libraries(test_ui PRIVATE tubesort_sdl)
  add_dependencies(test_ui tubesort)
else()
  message(WARNING "test_ui needs SDL2, SDL2_ttf and libpng (scripts/setup installs them)")
endif()
