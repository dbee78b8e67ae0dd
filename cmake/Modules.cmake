# The modules and their layers, one table for the desktop and the browser build.
#
# Each folder of src/engine and of src/game is a static library that reaches the headers of
# the modules it depends on (and of theirs) and no others: a module's folder is linked into an
# include root of its own in the build tree (build/modules/kesto_engine_render/engine/render ->
# src/engine/render), and src itself is on nobody's include path. So an include that runs
# against the layers fails to compile, while includes keep their "engine/render/X.h" spelling.
#
# Set by the build that includes this file:
#   KESTO_PLATFORM_EXCLUDE  regex of the platform sources this build does not compile
#   KESTO_WINDOW_LIBS, KESTO_GL_LIBS, KESTO_AUDIO_LIBS  the system libraries, private to the
#                           modules that call them (empty where the compiler brings them)
# Each build then adds its own third-party headers and settings to the modules.

set(KESTO_MODULE_ROOTS ${CMAKE_BINARY_DIR}/modules)

# A symbolic link at `link` to `target`, made again when it points elsewhere (a moved checkout).
function(kesto_module_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# kesto_module(target folder [TOP] [EXCLUDE regex] [DEPS modules...] [PRIVATE libraries...])
# The sources of the folder and its subfolders (TOP: only the folder's own files, whose headers
# are linked one by one so the subfolders stay out of reach), public on the modules named in
# DEPS. Every module but the first uses the first one's precompiled headers.
function(kesto_module target folder)
  cmake_parse_arguments(PARSE_ARGV 2 M "TOP" "EXCLUDE" "DEPS;PRIVATE")
  set(dir ${CMAKE_SOURCE_DIR}/${folder})
  if(M_TOP)
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  endif()
  if(M_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${M_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources})

  set(root ${KESTO_MODULE_ROOTS}/${target})
  string(REGEX REPLACE "^src/" "" spelled ${folder})
  if(M_TOP)
    foreach(header ${headers})
      get_filename_component(name ${header} NAME)
      kesto_module_link(${header} ${root}/${spelled}/${name})
    endforeach()
  else()
    kesto_module_link(${dir} ${root}/${spelled})
  endif()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE})

  get_property(pch_host GLOBAL PROPERTY KESTO_PCH_HOST)
  if(NOT pch_host)
    set_property(GLOBAL PROPERTY KESTO_PCH_HOST ${target})
    kesto_precompile(${target})
  elseif(KESTO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${pch_host})
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTO_MODULES ${target})
  set_property(TARGET ${target} PROPERTY KESTO_FOLDER ${folder})
  set_property(TARGET ${target} PROPERTY KESTO_TOP ${M_TOP})
  set_property(TARGET ${target} PROPERTY KESTO_DEPS ${M_DEPS})
endfunction()

# The engine: knows nothing of the game.
kesto_module(kesto_engine_core src/engine/core)
kesto_module(kesto_engine_async src/engine/async DEPS kesto_engine_core)
kesto_module(kesto_engine_assets src/engine/assets DEPS kesto_engine_core kesto_engine_async)
kesto_module(kesto_engine_bus src/engine/bus DEPS kesto_engine_core)
kesto_module(kesto_engine_save src/engine/save DEPS kesto_engine_core)
foreach(folder tween camera physics pool paint)
  kesto_module(kesto_engine_${folder} src/engine/${folder} DEPS kesto_engine_core kesto_engine_assets)
endforeach()
kesto_module(kesto_engine_input src/engine/input DEPS kesto_engine_core kesto_engine_assets kesto_engine_camera)
kesto_module(kesto_engine_fx src/engine/fx DEPS kesto_engine_core kesto_engine_assets kesto_engine_tween)
kesto_module(kesto_engine_audio src/engine/audio DEPS kesto_engine_core kesto_engine_assets
  PRIVATE ${KESTO_AUDIO_LIBS})
kesto_module(kesto_engine_render src/engine/render
  DEPS kesto_engine_core kesto_engine_assets kesto_engine_camera kesto_engine_fx
  PRIVATE ${KESTO_GL_LIBS})
kesto_module(kesto_engine_ui src/engine/ui
  DEPS kesto_engine_core kesto_engine_assets kesto_engine_input kesto_engine_render)
get_property(KESTO_ENGINE_BELOW_PLATFORM GLOBAL PROPERTY KESTO_MODULES)
kesto_module(kesto_engine_platform src/engine/platform EXCLUDE "${KESTO_PLATFORM_EXCLUDE}"
  DEPS ${KESTO_ENGINE_BELOW_PLATFORM}
  PRIVATE ${KESTO_WINDOW_LIBS} ${KESTO_GL_LIBS})
get_property(KESTO_ENGINE_MODULES GLOBAL PROPERTY KESTO_MODULES)
# Everything of the engine, for whatever links it whole (the game, tests, tools).
add_library(kesto_engine INTERFACE)
target_link_libraries(kesto_engine INTERFACE ${KESTO_ENGINE_MODULES})

# The game: each folder on the engine and the folders below it, Game.* and the whole-game
# helpers on top of them all.
set(below kesto_engine)
foreach(folder core services ui tools level scenes authoring)
  kesto_module(kesto_game_${folder} src/game/${folder} DEPS ${below})
  list(APPEND below kesto_game_${folder})
endforeach()
kesto_module(kesto_game_top src/game TOP DEPS ${below})
add_library(kesto_game INTERFACE)
target_link_libraries(kesto_game INTERFACE kesto_game_top)

# The table as the layers' test reads it (cmake/CheckIncludes.cmake): a line per module, its
# folder, whether only the folder's own files belong to it, and the folders it names as
# dependencies. The compiler holds a module to the modules below it; the test holds each
# include to the modules the table names for its file's own module.
set(table "")
get_property(modules GLOBAL PROPERTY KESTO_MODULES)
foreach(module ${modules})
  get_target_property(folder ${module} KESTO_FOLDER)
  get_target_property(top ${module} KESTO_TOP)
  get_target_property(deps ${module} KESTO_DEPS)
  if(NOT deps)
    set(deps "")
  endif()
  set(allowed "")
  foreach(dep ${deps})
    if(dep STREQUAL "kesto_engine")
      set(dep ${KESTO_ENGINE_MODULES})
    endif()
    foreach(d ${dep})
      get_target_property(f ${d} KESTO_FOLDER)
      list(APPEND allowed ${f})
    endforeach()
  endforeach()
  list(JOIN allowed "," allowed)
  string(APPEND table "${folder} ${top} ${allowed}\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/modules.txt "${table}")
