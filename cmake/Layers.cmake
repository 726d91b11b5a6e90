# The libraries follow the folders: one per platform module, one for the game, one for the
# app. A library's link line names what it may use; the back end it wraps is PRIVATE, so
# its headers reach no one else.
#
# Back-end headers that sit on the compiler's default path (/usr/include) would still be
# found by anyone, so every library that does not own a back end gets a "fence" folder
# first on its include path, with stand-ins for those headers that stop the compile.

# back end -> headers to fence, relative to /usr/include
set(HW_FENCE_bullet bullet/btBulletDynamicsCommon.h bullet/btBulletCollisionCommon.h)
set(HW_FENCE_recast recastnavigation/Recast.h recastnavigation/DetourNavMesh.h
  recastnavigation/DetourNavMeshQuery.h recastnavigation/DetourNavMeshBuilder.h)
set(HW_FENCE_sdl SDL2/SDL.h SDL2/SDL_video.h SDL2/SDL_events.h)
set(HW_FENCE_gl epoxy/gl.h GL/gl.h)
set(HW_FENCE_openal AL/al.h AL/alc.h AL/alext.h)
set(HW_FENCE_sqlite sqlite3.h)
set(HW_FENCE_sodium sodium.h)
set(HW_BACKENDS bullet recast sdl gl openal sqlite sodium)

foreach(backend ${HW_BACKENDS})
  foreach(header ${HW_FENCE_${backend}})
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/fence/${backend}/${header} CONTENT
      "#error \"<${header}> belongs to a platform module's back end; include that module's own headers\"\n")
  endforeach()
endforeach()

# Puts the fences of every back end but `owned` in front of the target's include path.
function(hw_fence target)
  set(owned ${ARGN})
  foreach(backend ${HW_BACKENDS})
    if(NOT backend IN_LIST owned)
      target_include_directories(${target} BEFORE PRIVATE ${CMAKE_BINARY_DIR}/fence/${backend})
    endif()
  endforeach()
endfunction()

# hw_layer(NAME SOURCES <globs> [USES <our libraries>] [BACKENDS <back ends>])
# Components register from their own files, so our libraries are always linked whole.
function(hw_layer name)
  cmake_parse_arguments(L "" "" "SOURCES;USES;BACKENDS;EXCLUDE" ${ARGN})
  set(srcs)
  foreach(pattern ${L_SOURCES})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${pattern})
    list(APPEND srcs ${found})
  endforeach()
  foreach(regex ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX ${regex})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY HW_LAYERED_SOURCES ${srcs})
  add_library(${name} STATIC ${srcs})
  hw_warnings(${name})
  foreach(lib ${L_USES})
    target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
  foreach(backend ${L_BACKENDS})
    target_link_libraries(${name} PRIVATE hw_backend_${backend})
  endforeach()
  hw_fence(${name} ${L_BACKENDS})
  if(NOT name STREQUAL "hw_core")
    target_precompile_headers(${name} REUSE_FROM hw_core)
  endif()
endfunction()

# A new folder under src/platform belongs to no library until it is given one; say so
# instead of leaving its files out of the build.
function(hw_check_every_source_has_a_layer)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
  get_property(layered GLOBAL PROPERTY HW_LAYERED_SOURCES)
  list(REMOVE_ITEM all ${layered} ${ARGN})
  if(all)
    list(JOIN all "\n  " missing)
    message(FATAL_ERROR "in no library of CMakeLists.txt (add its folder to one):\n  ${missing}")
  endif()
endfunction()
