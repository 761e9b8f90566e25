# The dependencies of the web build: the libraries scripts/web-deps built for WebAssembly under
# COINSTACK_WEB_DEPS, and the header-only ones straight from the machine's -dev packages (linked
# into that prefix by the script, so no host header is ever on the include path). The targets
# carry the same names as the desktop's, so the layers link the same way.
set(COINSTACK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the WebAssembly libraries")
set(web_inc ${COINSTACK_WEB_DEPS}/include)
set(web_lib ${COINSTACK_WEB_DEPS}/lib)
# A trial build without the navigation libraries (when the archive could not give their sources)
# links, and stops with an error the moment anything walks: good for checking the page, the
# drawing and the save, never a build to ship. scripts/web puts it apart, in build/web-partial.
option(COINSTACK_WEB_WITHOUT_NAVIGATION "Link the web build without Recast/Detour (a trial build)" OFF)
set(web_needed fmt SDL2 imgui stb BulletDynamics BulletCollision LinearMath)
if(NOT COINSTACK_WEB_WITHOUT_NAVIGATION)
  list(APPEND web_needed Recast Detour DetourCrowd DetourTileCache)
endif()
foreach(lib IN LISTS web_needed)
  if(NOT EXISTS ${web_lib}/lib${lib}.a)
    message(FATAL_ERROR "web build: ${web_lib}/lib${lib}.a is missing; run scripts/web-deps")
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt INTERFACE ${web_inc})
target_link_libraries(fmt::fmt INTERFACE ${web_lib}/libfmt.a)
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_inc}/headers)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_inc}/headers)
add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${web_inc})
target_link_libraries(SDL2::SDL2 INTERFACE ${web_lib}/libSDL2.a)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${web_inc}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a
  ${web_lib}/libLinearMath.a)
add_library(PkgConfig::IMGUI INTERFACE IMPORTED)
target_include_directories(PkgConfig::IMGUI SYSTEM INTERFACE ${web_inc}/imgui ${web_inc}/headers/stb)
target_link_libraries(PkgConfig::IMGUI INTERFACE ${web_lib}/libimgui.a ${web_lib}/libstb.a)
set(IMGUI_INCLUDEDIR ${web_inc}/imgui)
set(RECAST_INCLUDE_DIR ${web_inc}/recastnavigation)
if(COINSTACK_WEB_WITHOUT_NAVIGATION)
  set(RECAST_LIB "")
  set(DETOUR_LIB "")
  set(DETOURCROWD_LIB "")
  set(DETOURTILECACHE_LIB "")
  add_link_options(-sERROR_ON_UNDEFINED_SYMBOLS=0)
else()
  set(RECAST_LIB ${web_lib}/libRecast.a)
  set(DETOUR_LIB ${web_lib}/libDetour.a)
  set(DETOURCROWD_LIB ${web_lib}/libDetourCrowd.a)
  set(DETOURTILECACHE_LIB ${web_lib}/libDetourTileCache.a)
endif()
set(CLI11_INCLUDE_DIR ${web_inc}/headers)
add_library(Threads::Threads INTERFACE IMPORTED)

# The toolchain's C++ library keeps coroutines under std::experimental and has no
# <memory_resource>: headers of ours stand in. A coroutine's hand-over to the next one is a tail
# call, a feature every browser with WebGL 2 and tail calls (the ones we aim at) has.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine -mtail-call)
add_link_options(-mtail-call)
