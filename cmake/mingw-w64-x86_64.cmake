# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
# The win32-threads flavour of the compilers: its runtime needs no winpthread DLL. The game and
# its libraries start no threads of the C++ standard library (SDL makes its own).
find_program(CMAKE_C_COMPILER NAMES ${MINGW_TRIPLE}-gcc-win32 ${MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${MINGW_TRIPLE}-g++-win32 ${MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${MINGW_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR NAMES ${MINGW_TRIPLE}-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES ${MINGW_TRIPLE}-ranlib REQUIRED)
find_program(CMAKE_STRIP NAMES ${MINGW_TRIPLE}-strip)

# Libraries and headers come from the compiler's own folder and from the prefix the Windows
# libraries were installed into (CMAKE_PREFIX_PATH); programs always from this machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
