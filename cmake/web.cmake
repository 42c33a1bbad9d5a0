# The web build: the libraries come from the folder tools/web_deps.sh builds them into (GLIMRA_WEB_DEPS), the
# header-only ones through its headers/ folder of links, which reaches into the host's include folder for those
# libraries alone. Included by the top-level CMakeLists.txt when Emscripten's toolchain configures it.

set(GLIMRA_WEB_DEPS "" CACHE PATH "The folder tools/web_deps.sh prints: the web build's libraries")
if(NOT IS_DIRECTORY "${GLIMRA_WEB_DEPS}/prefix" OR NOT IS_DIRECTORY "${GLIMRA_WEB_DEPS}/headers")
  message(FATAL_ERROR "GLIMRA_WEB_DEPS='${GLIMRA_WEB_DEPS}' is not a folder tools/web_deps.sh made")
endif()
set(web_prefix ${GLIMRA_WEB_DEPS}/prefix)
# Emscripten's toolchain searches its own system folder only, unless told where else to look.
list(APPEND CMAKE_FIND_ROOT_PATH ${web_prefix})
list(APPEND CMAKE_PREFIX_PATH ${web_prefix})

enable_language(C)

# Every byte of the program is downloaded before the first frame: each file is compiled for size, and the program
# is optimised whole at the link (the libraries of tools/web_deps.sh are link-time objects too), which drops what
# the game never reaches. The link itself is at -O2: at -Oz it would take the C library's small, slow memcpy and
# memset, which the software renderer runs over every pixel of a frame.
set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
add_compile_options(-Oz -flto)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2 -flto")

# The game catches the JSON reader's errors on malformed saved data: exceptions are thrown, in every C++ file, but
# caught only in glimra::RunCatching (platform/json.h; its name as the linker sees it below). Catching them in every
# function would wrap nearly every call that can throw in a call through the page's script, and the program would be
# a twelfth larger.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fexceptions>)
set(GLIMRA_WEB_CATCHING _ZN6glimra11RunCatchingERKNSt3__28functionIFvvEEERKNS1_IFvPKcEEE)
# libc++ 14 has coroutines only as <experimental/coroutine> (platform/coroutine.h), which clang warns about.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# From that folder alone: Emscripten's system folder has an SDL2 of its own (a port its frozen cache cannot build).
foreach(name SDL2 SDL2_ttf SDL2_mixer)
  find_package(${name} REQUIRED CONFIG PATHS ${web_prefix}/lib/cmake NO_DEFAULT_PATH)
endforeach()
# The static libraries under the names the desktop's shared ones have.
foreach(name SDL2 SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${name}::${name})
    add_library(${name}::${name} ALIAS ${name}::${name}-static)
  endif()
endforeach()

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/libsqlite3.a
  INTERFACE_INCLUDE_DIRECTORIES ${web_prefix}/include)

# Header-only: JSON and fmt (FMT_HEADER_ONLY compiles its few functions inline). The game formats no number in a
# locale's way, so fmt is built without the standard locales, which would bring every facet of them along.
set(web_headers ${GLIMRA_WEB_DEPS}/headers)
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_headers}
  INTERFACE_INCLUDE_DIRECTORIES ${web_headers} INTERFACE_COMPILE_DEFINITIONS "FMT_HEADER_ONLY=1;FMT_STATIC_THOUSANDS_SEPARATOR=','")
foreach(target nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_headers}
    INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
endforeach()
# One thread: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# The resources go into the program's data file, at /resources, where the resource service finds them (the
# program runs in /). GLIMRA_WEB_RESOURCES may name a folder prepared from resources/ (fonts cut down, say).
set(GLIMRA_WEB_RESOURCES "${CMAKE_SOURCE_DIR}/resources" CACHE PATH "The folder packed as /resources")

# The web program: `target` becomes NAME.js, NAME.wasm and NAME.data. The page drives it (see src/main_web.cpp
# for what it exports and calls).
function(glimra_web_program target)
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src/main_web.cpp)
  # The engine's draw list and the backend's drawing run every frame: optimised for speed, not size.
  target_compile_options(glimra_platform_sdl PRIVATE -O2)
  target_compile_options(glimra_platform PRIVATE -O2)
  set(exported _main _glimra_dump _glimra_canvas_to_css _glimra_flush _glimra_access_activate _glimra_system_preferences)
  set(runtime UTF8ToString ccall FS IDBFS addRunDependency removeRunDependency)
  string(REPLACE ";" "," exported "${exported}")
  string(REPLACE ";" "," runtime "${runtime}")
  target_link_options(${target} PRIVATE
    # Only a browser's page runs it: none of the glue for Node, workers or shells.
    -sENVIRONMENT=web
    -sEXCEPTION_CATCHING_ALLOWED=[${GLIMRA_WEB_CATCHING}]
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sEXPORTED_FUNCTIONS=${exported}
    -sEXPORTED_RUNTIME_METHODS=${runtime}
    -lidbfs.js
    # SDL's audio calls these helpers of Emscripten's (named with a '$' that no shell should see), which only
    # Emscripten's own SDL port asks for.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_js_helpers.json
    # The page makes /data and loads it before main; nothing is written elsewhere.
    --preload-file ${GLIMRA_WEB_RESOURCES}@/resources)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${GLIMRA_WEB_RESOURCES})
endfunction()

# The bare SDL2 loop the start-up benchmark compares the game with.
add_executable(bare bench/bare_loop.c)
set_target_properties(bare PROPERTIES LINKER_LANGUAGE C RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_libraries(bare PRIVATE SDL2::SDL2)
# The yardstick stays as it was built before the game's own files were compiled for size.
target_compile_options(bare PRIVATE -O2)
