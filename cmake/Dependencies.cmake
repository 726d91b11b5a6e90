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

add_library(hw_deps INTERFACE)
# Third-party headers are system headers so their warnings do not fail our build.
target_include_directories(hw_deps SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation
  /usr/include/stb)
target_link_libraries(hw_deps INTERFACE nlohmann_json::nlohmann_json fmt::fmt
  PkgConfig::BULLET PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::OPENAL PkgConfig::SQLITE
  PkgConfig::SODIUM ${RECAST_LIBRARY} ${DETOUR_LIBRARY} Threads::Threads)
