# Debian 12 packages only (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)

# Recast/Detour ships no CMake or pkg-config files.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)

# What every file may use: the JSON library, fmt and threads.
add_library(hw_common_deps INTERFACE)
target_link_libraries(hw_common_deps INTERFACE nlohmann_json::nlohmann_json fmt::fmt
  Threads::Threads)
# SDL's flags define _REENTRANT (glibc makes nothing of it); defined everywhere, every library
# can share the core's precompiled header.
target_compile_definitions(hw_common_deps INTERFACE _REENTRANT)

# The back ends, one target each, linked PRIVATE by the module that wraps them.
# Third-party headers are system headers so their warnings do not fail our build.
add_library(hw_backend_bullet INTERFACE)
target_link_libraries(hw_backend_bullet INTERFACE PkgConfig::BULLET)
add_library(hw_backend_recast INTERFACE)
target_include_directories(hw_backend_recast SYSTEM INTERFACE
  ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(hw_backend_recast INTERFACE ${RECAST_LIBRARY} ${DETOUR_LIBRARY})
add_library(hw_backend_sdl INTERFACE)
target_link_libraries(hw_backend_sdl INTERFACE PkgConfig::SDL2)
add_library(hw_backend_gl INTERFACE)
target_link_libraries(hw_backend_gl INTERFACE PkgConfig::EPOXY)
add_library(hw_backend_openal INTERFACE)
target_link_libraries(hw_backend_openal INTERFACE PkgConfig::OPENAL)
add_library(hw_backend_sqlite INTERFACE)
target_link_libraries(hw_backend_sqlite INTERFACE PkgConfig::SQLITE)
add_library(hw_backend_sodium INTERFACE)
target_link_libraries(hw_backend_sodium INTERFACE PkgConfig::SODIUM)
# stb is a header-only image and font helper, not a back end to fence off.
add_library(hw_stb INTERFACE)
target_include_directories(hw_stb SYSTEM INTERFACE /usr/include/stb)
