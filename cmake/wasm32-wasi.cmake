# WebAssembly (wasm32-wasi) with Debian's clang-19, lld-19 and wasi-libc / libc++ for wasm32:
#   cmake --preset web
# The toolchain has no threads and no exceptions (libc++abi for wasm32 is built without them).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TUBESORT_WEB ON)

find_program(TUBESORT_WASM_CXX NAMES clang++-19 REQUIRED)
find_program(TUBESORT_WASM_CC NAMES clang-19 REQUIRED)
set(CMAKE_CXX_COMPILER ${TUBESORT_WASM_CXX})
set(CMAKE_C_COMPILER ${TUBESORT_WASM_CC})
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_EXECUTABLE_SUFFIX ".wasm")
# Link checks would need the whole game's imports: compile-only checks.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
