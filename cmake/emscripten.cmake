# Cross-building for WebAssembly with Debian's emscripten (3.1.6, with its
# prebuilt sysroot). The build makes two programs from the same sources: a
# node program, which ctest runs as it runs the Windows build under wine,
# and the web page's module (web/bindlist.mjs and .wasm).
#   cmake -S . -B build-wasm --toolchain cmake/emscripten.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emcc's JavaScript tools need node's Debian modules (acorn), which this
# node does not look for by itself.
set(BINDLIST_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${BINDLIST_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=${BINDLIST_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${BINDLIST_NODE_PATH})

# Plain node: emcmake's default adds a flag this node rejects.
find_program(BINDLIST_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BINDLIST_NODE})
