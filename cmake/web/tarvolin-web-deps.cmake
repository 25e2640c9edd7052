# The game's libraries built for the web by scripts/web-deps, under the target names the native
# build gets from pkg-config, so that one include() replaces pkg_check_modules under Emscripten.
# Relocatable: every path is taken from the folder this file sits in.
get_filename_component(_tarvolin_web "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
set(_tarvolin_web_lib "${_tarvolin_web}/lib")

function(_tarvolin_web_target name includes libraries)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libraries}")
  endif()
endfunction()

# Satellites first, SDL2 last: the link order a static link needs.
_tarvolin_web_target(PkgConfig::SDL2
  "${_tarvolin_web}/include/SDL2;${_tarvolin_web}/include"
  "${_tarvolin_web_lib}/libSDL2_ttf.a;${_tarvolin_web_lib}/libharfbuzz.a;${_tarvolin_web_lib}/libfreetype.a;${_tarvolin_web_lib}/libSDL2_image.a;${_tarvolin_web_lib}/libSDL2_mixer.a;${_tarvolin_web_lib}/libSDL2.a")
# SDL's audio needs two JavaScript helpers that Emscripten only includes on request; a response
# file keeps their "$" names away from the shell.
set_property(TARGET PkgConfig::SDL2 APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_tarvolin_web_lib}/sdl2-js-library-funcs.json")

_tarvolin_web_target(PkgConfig::GMPXX "${_tarvolin_web}/include"
  "${_tarvolin_web_lib}/libgmpxx.a;${_tarvolin_web_lib}/libgmp.a")
_tarvolin_web_target(PkgConfig::SQLITE3 "${_tarvolin_web}/include" "${_tarvolin_web_lib}/libsqlite3.a")

# Header-only libraries, copied from the machine's Debian packages into the prefix.
_tarvolin_web_target(nlohmann_json::nlohmann_json "${_tarvolin_web}/include" "")
_tarvolin_web_target(FastFloat::fast_float "${_tarvolin_web}/include" "")
