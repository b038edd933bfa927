# Cross-building for WebAssembly with Debian's emscripten (3.1.6, with its
# prebuilt sysroot). The build makes two programs from the same sources: a
# node program, which ctest runs as it runs the Windows build under wine,
# and the web page's module (web/bindlist.mjs and .wasm).
#   cmake -S . -B build-wasm --toolchain cmake/emscripten.cmake
# is the same as emscripten's own
#   emcmake cmake -S . -B build-wasm
# since everything the build needs of node is set up in CMakeLists.txt.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
