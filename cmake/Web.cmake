# The browser build (make web): the same engine and game sources compiled with emscripten,
# the browser platform in place of the window, the content and fonts packed in the page's data
# file. Configured by `emcmake cmake`, so nothing here is seen by the desktop build.

# The header-only libraries come from the host's Debian packages; only their folders are put
# on the include path, never the host's C library headers.
set(KESTO_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${KESTO_HOST_INCLUDE})
foreach(dir glm nlohmann fmt stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "make web needs /usr/include/${dir}: run scripts/bootstrap.sh web")
  endif()
  if(NOT EXISTS ${KESTO_HOST_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${KESTO_HOST_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

# Exceptions are part of the game's error handling (content errors, bad saves).
set(KESTO_WEB_FLAGS -fwasm-exceptions)
add_compile_options(${KESTO_WEB_FLAGS})
# clang 14 names the experimental coroutine header deprecated; it is the only one libc++ 13 has.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(${KESTO_WEB_FLAGS})

set(KESTO_WEB_FONTS /usr/share/fonts/truetype/dejavu)

# The same modules as the desktop's; emscripten brings the GL, OpenAL and browser libraries.
set(KESTO_PLATFORM_EXCLUDE "src/engine/platform/WindowPlatform\\.cpp$")
set(KESTO_WINDOW_LIBS "")
set(KESTO_GL_LIBS "")
set(KESTO_AUDIO_LIBS "")
include(cmake/Modules.cmake)
target_include_directories(kesto_engine_core SYSTEM PUBLIC ${KESTO_HOST_INCLUDE})
target_compile_definitions(kesto_engine_core PUBLIC GLM_FORCE_DEPTH_ZERO_TO_ONE=0 GLM_ENABLE_EXPERIMENTAL
  FMT_HEADER_ONLY=1)
target_include_directories(kesto_engine_assets SYSTEM PUBLIC ${KESTO_HOST_INCLUDE}/stb)
set_source_files_properties(src/engine/assets/StbVorbisImpl.cpp PROPERTIES COMPILE_OPTIONS -O2)
target_compile_definitions(kesto_engine_assets PRIVATE KESTO_ENGINE_SOURCE_CONTENT="/content")
target_compile_definitions(kesto_engine_ui PRIVATE
  KESTO_FONT_PATH="/fonts/DejaVuSans.ttf" KESTO_FONT_BOLD_PATH="/fonts/DejaVuSans-Bold.ttf")

# A package of content fetched after the hub's first frame: <name>.data, loaded by <name>.js,
# holding `files` (paths under content/). They leave index.data and are named to the game as
# files that come later (KESTO_LATER_CONTENT), in the order the packages are made.
set(KESTO_LATER_FILES "")
set(KESTO_LATER_EXCLUDE "")
set(KESTO_LATER_PACKAGES "")
function(kesto_web_package name)
  set(preload "")
  foreach(file ${ARGN})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/content ${file})
    list(APPEND KESTO_LATER_FILES ${relative})
    list(APPEND preload ${file}@/content/${relative})
    list(APPEND KESTO_LATER_EXCLUDE "SHELL:--exclude-file ${file}")
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.data ${CMAKE_BINARY_DIR}/${name}.js
    COMMAND python3 /usr/share/emscripten/tools/file_packager.py ${CMAKE_BINARY_DIR}/${name}.data
            --preload ${preload} --js-output=${CMAKE_BINARY_DIR}/${name}.js
    DEPENDS ${ARGN} VERBATIM)
  list(APPEND KESTO_LATER_PACKAGES ${CMAKE_BINARY_DIR}/${name}.data)
  set(KESTO_LATER_FILES ${KESTO_LATER_FILES} PARENT_SCOPE)
  set(KESTO_LATER_EXCLUDE ${KESTO_LATER_EXCLUDE} PARENT_SCOPE)
  set(KESTO_LATER_PACKAGES ${KESTO_LATER_PACKAGES} PARENT_SCOPE)
endfunction()

# The music: the game starts each piece once its file is there.
file(GLOB KESTO_WEB_MUSIC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/Sounds/*_bgm.ogg)
kesto_web_package(music ${KESTO_WEB_MUSIC})

# The tools' sounds belong to the level scene, fetched right after the next level. The hub's
# button click stays in index.data.
file(GLOB KESTO_WEB_EFFECTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/Sounds/*.wav)
list(REMOVE_ITEM KESTO_WEB_EFFECTS ${CMAKE_SOURCE_DIR}/content/Sounds/button_click.wav)
kesto_web_package(effects ${KESTO_WEB_EFFECTS})

# Each level's own pictures and objects, one package a level (level-L01), the player's next
# level first. The hub and the gallery show every level's target picture, and the catalogue
# reads the materials at boot: those two stay in index.data.
file(GLOB KESTO_LEVEL_FOLDERS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/content/Levels/*)
foreach(folder ${KESTO_LEVEL_FOLDERS})
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(level ${folder} NAME)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*)
  set(own "")
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(NOT name STREQUAL "target.png" AND NOT name MATCHES "\\.mat\\.json$")
      list(APPEND own ${file})
    endif()
  endforeach()
  kesto_web_package(level-${level} ${own})
endforeach()
list(JOIN KESTO_LATER_FILES "," KESTO_LATER_LIST)

# index.html, index.js, index.wasm and index.data: serving the folder opens the game.
add_executable(kesto src/app/WebMain.cpp)
target_link_libraries(kesto PRIVATE kesto_game)
target_compile_definitions(kesto PRIVATE KESTO_LATER_CONTENT="${KESTO_LATER_LIST}")
set_target_properties(kesto PROPERTIES OUTPUT_NAME index SUFFIX .html)
set(KESTO_SHELL ${CMAKE_SOURCE_DIR}/web/shell.html)
# The browser platform's JavaScript: the page's side of its C++ functions of the same names.
set(KESTO_JS_LIBRARIES ${CMAKE_SOURCE_DIR}/src/engine/platform/BrowserPlatform.js
  ${CMAKE_SOURCE_DIR}/src/engine/platform/BrowserPictureSaver.js)
list(TRANSFORM KESTO_JS_LIBRARIES PREPEND "SHELL:--js-library " OUTPUT_VARIABLE KESTO_JS_LIBRARY_OPTIONS)
target_link_options(kesto PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sMINIFY_HTML=0
  -lidbfs.js -lopenal
  ${KESTO_JS_LIBRARY_OPTIONS}
  "SHELL:--shell-file ${KESTO_SHELL}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  # The levels' contact sheet is for designers; the game never reads it.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/Preview"
  # Nor the sounds' mastering figures, which only the content checks read.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/content/Sounds/mastering.json"
  ${KESTO_LATER_EXCLUDE}
  "SHELL:--preload-file ${KESTO_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${KESTO_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
# The page, its JavaScript and the packed content are inputs of the link: a change to any relinks.
file(GLOB_RECURSE KESTO_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET kesto APPEND PROPERTY LINK_DEPENDS ${KESTO_SHELL} ${KESTO_JS_LIBRARIES} ${KESTO_WEB_CONTENT})
# The linker's JavaScript optimiser needs Debian's acorn module, which lives where only
# Debian's own node looks by default.
set_property(TARGET kesto PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")

# The page's icons, drawn at build time from the first rug's picture by a small program that
# runs under node.
add_executable(web_icons EXCLUDE_FROM_ALL src/app/WebIcons.cpp)
target_link_libraries(web_icons PRIVATE kesto_engine)
set_target_properties(web_icons PROPERTIES OUTPUT_NAME web-icons SUFFIX .js)
# One file: this emscripten would fetch a separate .wasm by path, which node cannot.
target_link_options(web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1)
set_property(TARGET web_icons PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
set(KESTO_ICON_ART ${CMAKE_SOURCE_DIR}/content/Levels/L01/target.png)
set(KESTO_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${KESTO_ICONS}/icon-512.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KESTO_ICONS}
  COMMAND node $<TARGET_FILE:web_icons> ${KESTO_ICON_ART} ${KESTO_ICONS}
  DEPENDS web_icons ${KESTO_ICON_ART} VERBATIM)

# site/ is what is served: the page, its service worker and manifest, and every other file
# named by its content's hash (scripts/publish-web.mjs).
set(KESTO_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_command(OUTPUT ${KESTO_SITE}/index.html ${KESTO_SITE}/sw.js
  COMMAND node ${CMAKE_SOURCE_DIR}/scripts/publish-web.mjs ${CMAKE_BINARY_DIR} ${KESTO_ICONS} ${KESTO_SITE}
  DEPENDS kesto ${KESTO_ICONS}/icon-512.png ${KESTO_LATER_PACKAGES} ${CMAKE_SOURCE_DIR}/scripts/publish-web.mjs
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  VERBATIM)
add_custom_target(site ALL DEPENDS ${KESTO_SITE}/index.html)

# The browser's timed run of the tufting frame beside bench_tuft's (not part of make web):
# cmake --build build-web --target tuft_timing, then open tuft-timing.html.
add_executable(tuft_timing EXCLUDE_FROM_ALL bench/web/TuftTiming.cpp)
target_include_directories(tuft_timing PRIVATE bench)
target_link_libraries(tuft_timing PRIVATE kesto_game)
set_target_properties(tuft_timing PROPERTIES OUTPUT_NAME tuft-timing SUFFIX .html)
get_target_property(KESTO_WEB_LINK_OPTIONS kesto LINK_OPTIONS)
target_link_options(tuft_timing PRIVATE ${KESTO_WEB_LINK_OPTIONS})
set_property(TARGET tuft_timing PROPERTY RULE_LAUNCH_LINK "env NODE_PATH=/usr/share/nodejs")
