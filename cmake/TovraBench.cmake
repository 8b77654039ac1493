# Benchmarks (TOVRA_BENCH=ON, release builds; tools/bench.sh): every .cpp in tools/bench/ goes into one
# program, tovra_bench, built on Google Benchmark. Each case is a pair "<case>/engine" and "<case>/bare".
if(NOT TOVRA_BENCH)
  return()
endif()

find_package(benchmark REQUIRED)
find_path(TOVRA_RAPIDXML_INCLUDE rapidxml/rapidxml.hpp)
if(NOT TOVRA_RAPIDXML_INCLUDE)
  message(FATAL_ERROR "The benchmarks need rapidxml (Debian package librapidxml-dev).")
endif()

file(GLOB tovra_bench_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tools/bench/*.cpp")
add_executable(tovra_bench ${tovra_bench_sources})
target_include_directories(tovra_bench PRIVATE "${TOVRA_RAPIDXML_INCLUDE}")
# The audio cases read the demo's music from the checkout, wherever the program is started: under ccache
# (CCACHE_BASEDIR) __FILE__ is relative to the checkout. Given to that one file, so that the other cases'
# objects stay shared between checkouts in the cache.
set_source_files_properties("${CMAKE_SOURCE_DIR}/tools/bench/AudioBench.cpp"
                            "${CMAKE_SOURCE_DIR}/tools/bench/DevToolsBench.cpp"
  PROPERTIES COMPILE_DEFINITIONS "TOVRA_BENCH_DEMO_GAME_DIR=\"${CMAKE_SOURCE_DIR}/content/demo/Game\"")
# The movie benchmark reads its bare side's frames with FFmpeg itself and decodes them with libvpx.
target_link_libraries(tovra_bench PRIVATE ${TOVRA_ENGINE_LIBRARY} benchmark::benchmark PkgConfig::FFMPEG PkgConfig::OPENED_CODECS)

# Start-up's yardstick: a program that does nothing, linked with the engine's libraries except FFmpeg (kept
# even though nothing calls them), timed beside a one-frame run of the demo by tools/bench.sh. It keeps the
# decoders the engine now opens at their first use (libvpx, libtheoradec, libfaad, libvorbisfile, libjpeg):
# they were among the engine's libraries when the start-up goal was set against it.
add_executable(tovra-startup-baseline "${CMAKE_SOURCE_DIR}/tools/bench/baseline/StartupBaseline.cpp")
target_link_options(tovra-startup-baseline PRIVATE -Wl,--no-as-needed)
target_link_libraries(tovra-startup-baseline PRIVATE Threads::Threads PkgConfig::LZ4 PkgConfig::PNG PkgConfig::ZLIB PkgConfig::JPEG
  PkgConfig::FREETYPE PkgConfig::MEDIA PkgConfig::EPOXY PkgConfig::PCRE2 PkgConfig::SQLITE3 PkgConfig::UNIBREAK PkgConfig::SDL2 ${CMAKE_DL_LIBS})
# The same program linked as the game programs are now: their libraries, in their order, without the decoders
# they open at first use. bench.sh prints the demo against it too, so that what start-up gains by linking fewer
# libraries, or in a better order, is told apart from what the engine's own work costs.
add_executable(tovra-startup-baseline-linked "${CMAKE_SOURCE_DIR}/tools/bench/baseline/StartupBaseline.cpp")
target_link_options(tovra-startup-baseline-linked PRIVATE ${tovra_game_link_order} -Wl,--no-as-needed)
# Named one by one: the engine's usage list also carries the Vorbis libraries, which the game programs no
# longer need once their file reader is opened at first use (the linker leaves them out of those).
pkg_check_modules(STARTUP_OGG REQUIRED IMPORTED_TARGET ogg)
target_link_libraries(tovra-startup-baseline-linked PRIVATE Threads::Threads PkgConfig::LZ4 PkgConfig::PNG PkgConfig::ZLIB
  PkgConfig::FREETYPE PkgConfig::STARTUP_OGG PkgConfig::EPOXY PkgConfig::PCRE2 PkgConfig::SQLITE3 PkgConfig::UNIBREAK PkgConfig::SDL2
  ${CMAKE_DL_LIBS})

# The first frame's yardstick: the demo's start-up pictures decoded with libpng on as many threads as the
# engine's parallel parts use, uploaded and drawn with OpenGL through SDL2, timed by tools/bench.sh beside
# the demo's start to its first frame on the hardware renderer.
add_executable(tovra-first-frame-baseline "${CMAKE_SOURCE_DIR}/tools/bench/baseline/FirstFrameBaseline.cpp")
target_link_libraries(tovra-first-frame-baseline PRIVATE Threads::Threads PkgConfig::PNG PkgConfig::EPOXY PkgConfig::SDL2)
