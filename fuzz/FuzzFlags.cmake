# Compiler settings of the fuzzing build, a build folder of its own (such as
# build-fuzz). Everything the targets link is instrumented for libFuzzer's
# coverage feedback and built with AddressSanitizer and UndefinedBehaviorSanitizer;
# only the fuzz targets themselves link libFuzzer's main (fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR
    "ORLIVEX_FUZZ needs clang: configure a separate build folder with -DCMAKE_CXX_COMPILER=clang++")
endif()
if(ORLIVEX_SANITIZE)
  message(FATAL_ERROR "ORLIVEX_FUZZ already builds with both sanitizers; leave ORLIVEX_SANITIZE off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                    -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
