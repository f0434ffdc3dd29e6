# The game as a web page (cmake --preset web): WebAssembly for wasm32-wasi, without threads
# and without exceptions, and the page around it in build/web/.
set(web_out ${CMAKE_SOURCE_DIR}/build/web)

# Header-only libraries from the host's /usr/include, seen through a folder of their own (the
# host's C headers must not be).
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: run scripts/setup web")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()

add_library(tubesort_web_options INTERFACE)
target_link_libraries(tubesort_web_options INTERFACE tubesort_options)
target_include_directories(tubesort_web_options SYSTEM INTERFACE ${web_include})
target_compile_options(tubesort_web_options INTERFACE
  -fno-exceptions -msimd128 -include ${CMAKE_SOURCE_DIR}/src/platform/web/library_gaps.h)
target_compile_definitions(tubesort_web_options INTERFACE
  JSON_NOEXCEPTION TUBESORT_WEB=1 TUBESORT_ASSETS_DIR="/assets")

# Everything the desktop game is made of, but the files with a web implementation of their own.
file(GLOB web_platform CONFIGURE_DEPENDS
  src/platform/*.cpp src/platform/headless/*.cpp src/platform/sim/*.cpp src/platform/web/*.cpp
  src/platform/sdl/raster.cpp src/platform/sdl/scene_renderer.cpp src/platform/sdl/sprite_cache.cpp
  src/platform/sdl/text_cache.cpp)
list(REMOVE_ITEM web_platform
  ${CMAKE_SOURCE_DIR}/src/platform/data_folder.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/http.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/signing.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/process.cpp)
file(GLOB_RECURSE web_game CONFIGURE_DEPENDS
  src/board/*.cpp src/flow/*.cpp src/levels/*.cpp src/solver/*.cpp src/economy/*.cpp src/rewards/*.cpp
  src/presentation/*.cpp src/ads/*.cpp src/purchases/*.cpp src/services/*.cpp)
file(GLOB web_content CONFIGURE_DEPENDS app/content/*.cpp app/web/*.cpp)
list(REMOVE_ITEM web_content ${CMAKE_SOURCE_DIR}/app/content/runner.cpp)
list(APPEND web_content ${CMAKE_SOURCE_DIR}/app/game/board_demo.cpp)

add_executable(tubesort-web ${web_platform} ${web_game} ${web_content})
# The captions' catalogues (msgfmt), shipped in the page's locale folder.
include(po/translations.cmake)
add_dependencies(tubesort-web translations)
target_include_directories(tubesort-web PRIVATE src app)
target_link_libraries(tubesort-web PRIVATE tubesort_web_options)
# A reactor: the page calls in (start, one frame, input) and the module calls the page back.
target_link_options(tubesort-web PRIVATE -mexec-model=reactor -Wl,-z,stack-size=4194304 -Wl,--strip-debug
  -Wl,--export=malloc -Wl,--export=free)
set_target_properties(tubesort-web PROPERTIES OUTPUT_NAME tubesort)

# The page: index.html, the host script, the module and the assets (the fonts as well).
set(font_dir /usr/share/fonts/truetype/dejavu)
# Copied at every build (cheap), so that a change of the page alone reaches build/web too.
add_custom_target(tubesort-web-page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_out}/assets/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:tubesort-web> ${web_out}/tubesort.wasm
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/host.js ${web_out}/
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${web_out}/assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${TUBESORT_LOCALE_DIR} ${web_out}/locale
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font_dir}/DejaVuSans.ttf ${font_dir}/DejaVuSans-Bold.ttf ${web_out}/assets/fonts/
  COMMENT "The page in build/web" VERBATIM)
add_dependencies(tubesort-web-page tubesort-web)

# The compositor's test, the same as the desktop's, on the web build's blend paths (run under
# Node's WASI by tests/web/run_wasi.mjs).
add_executable(raster-test-web tests/frontend/raster_test.cpp src/platform/sdl/raster.cpp src/platform/resources.cpp
  src/platform/log.cpp src/platform/web/library_gaps.cpp)
target_include_directories(raster-test-web PRIVATE src tests/web/wasm_gtest)
target_link_libraries(raster-test-web PRIVATE tubesort_web_options)
set_target_properties(raster-test-web PROPERTIES OUTPUT_NAME raster_test.wasm)
