# Warnings and the optional sanitizer build, applied per target.
add_library(tovik_options INTERFACE)
target_compile_options(tovik_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
if(TOVIK_WERROR)
  target_compile_options(tovik_options INTERFACE -Werror)
endif()

# Product code only: no implicit conversions between text and bytes.
add_library(tovik_strict INTERFACE)
target_compile_definitions(tovik_strict INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_KEYWORDS)
if(TOVIK_SANITIZE)
  target_compile_options(tovik_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tovik_options INTERFACE -fsanitize=address,undefined)
endif()
if(TOVIK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TOVIK_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # Every target is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  target_compile_options(tovik_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tovik_options INTERFACE -fsanitize=address,undefined)
endif()
