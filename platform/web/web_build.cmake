# The browser build, configured with emcmake: the same libraries of the game on the
# libraries that scripts/web-deps built with emscripten into FG_WEB_DEPS, linked into
# fennigold.html with the pictures, sounds, settings and fonts packed beside it.
# Included from the top CMakeLists.txt in place of the desktop's packages, tests and tools.
set(FG_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "The libraries built for the browser")
set(FG_WEB_FONTS "${CMAKE_BINARY_DIR}/fonts" CACHE PATH "The font files packed into the build")

# The libraries are linked by path: emcc turns -lSDL2_mixer and its kind into its own
# ports, which it would download.
function(fg_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name ${ARGN})
    list(APPEND files "${FG_WEB_DEPS}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
    "${FG_WEB_DEPS}/include;${FG_WEB_DEPS}/include/SDL2;${FG_WEB_DEPS}/include/cairo;${FG_WEB_DEPS}/include/harfbuzz;${FG_WEB_DEPS}/include/fribidi;${FG_WEB_DEPS}/include/freetype2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
fg_web_library(PkgConfig::SDL2 SDL2_mixer SDL2)
fg_web_library(PkgConfig::CAIRO cairo pixman-1)
fg_web_library(PkgConfig::FONTCONFIG fontconfig freetype png16 z expat)
fg_web_library(PkgConfig::SHAPING harfbuzz fribidi freetype png16 z)
fg_web_library(PkgConfig::GRAPHEMES icuuc icudata)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${FG_WEB_DEPS}/include")
find_package(Threads REQUIRED)

# C++ exceptions are part of the game's error handling.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# WebAssembly's 128-bit SIMD: the painter's kernels have forms for it.
add_compile_options(-msimd128)

include_directories(${CMAKE_SOURCE_DIR})
set(FG_SOURCE_DIR "/")

add_subdirectory(platform)
add_subdirectory(machine)
add_subdirectory(app)
add_subdirectory(screens)
add_subdirectory(online)

set_target_properties(fennigold PROPERTIES OUTPUT_NAME index SUFFIX ".html")
set(shell "${CMAKE_SOURCE_DIR}/platform/web/shell.html")
# The sounds' lengths, read from the files by the game's own reading of frame headers (the
# tool runs in node): the game times its spins by them before the sounds arrive.
add_executable(fg_sound_lengths "${CMAKE_SOURCE_DIR}/platform/web/sound_lengths_tool.cpp"
  "${CMAKE_SOURCE_DIR}/platform/audio/mp3_length.cpp")
target_link_libraries(fg_sound_lengths PRIVATE nlohmann_json::nlohmann_json)
# (compiled at once: this emscripten would fetch() the wasm, which node cannot from a path)
target_link_options(fg_sound_lengths PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
file(GLOB sounds CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/sounds/*.mp3")
set(sound_lengths "${CMAKE_BINARY_DIR}/sound-lengths.json")
add_custom_command(OUTPUT "${sound_lengths}"
  COMMAND node "$<TARGET_FILE:fg_sound_lengths>" "${sound_lengths}" /sounds ${sounds}
  DEPENDS fg_sound_lengths ${sounds} VERBATIM)
add_custom_target(fg_sound_lengths_table DEPENDS "${sound_lengths}")
add_dependencies(fennigold fg_sound_lengths_table)

# The fontconfig cache of the packed fonts, made by the browser's own fontconfig in node
# (platform/web/font_cache_tool.cpp): the page reads it rather than opening every font
# before its first frame.
add_executable(fg_font_cache "${CMAKE_SOURCE_DIR}/platform/web/font_cache_tool.cpp")
target_link_libraries(fg_font_cache PRIVATE PkgConfig::FONTCONFIG)
target_link_options(fg_font_cache PRIVATE -lnodefs.js -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
file(GLOB packed_fonts CONFIGURE_DEPENDS "${FG_WEB_FONTS}/*")
set(font_cache "${CMAKE_BINARY_DIR}/fontconfig-cache")
add_custom_command(OUTPUT "${font_cache}.made"
  COMMAND node "$<TARGET_FILE:fg_font_cache>" "${FG_WEB_FONTS}" "${CMAKE_SOURCE_DIR}/platform/web/fonts.conf" "${font_cache}"
  COMMAND ${CMAKE_COMMAND} -E touch "${font_cache}.made"
  DEPENDS fg_font_cache ${packed_fonts} "${CMAKE_SOURCE_DIR}/platform/web/fonts.conf" VERBATIM)
add_custom_target(fg_font_cache_files DEPENDS "${font_cache}.made")
add_dependencies(fennigold fg_font_cache_files)

# The pictures come in packs of their own, one per picture size, and only the page's size
# is fetched (scripts/web-pack); the sounds after the first frame; the large fallback fonts
# when a text needs them.
set(packed
  "${sound_lengths}@/sound-lengths.json"
  "${CMAKE_SOURCE_DIR}/settings@/settings"
  "${FG_WEB_FONTS}@/fonts"
  "${font_cache}@/tmp/fontconfig"
  "${CMAKE_SOURCE_DIR}/platform/web/fonts.conf@/etc/fonts/fonts.conf")
set(preload)
foreach(entry ${packed})
  list(APPEND preload "SHELL:--preload-file ${entry}")
endforeach()
target_link_options(fennigold PRIVATE
  ${preload}
  "SHELL:--shell-file ${shell}"
  # WebGL 2 draws the frames through SDL's OpenGL ES renderer; without it, the painter in
  # memory does.
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  # Only the extensions the renderer asks for: enabling every one the browser has, one
  # call at a time, cost the start some 30 ms (SDL's renderer uses WebGL 2's core).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  # The memory never shrinks: it grows by what is asked and 8 MB more, not by a fifth of
  # its size, which a peak would keep for good.
  -sMEMORY_GROWTH_LINEAR_STEP=8388608
  -sINITIAL_MEMORY=64MB
  -sFETCH=1
  -sEXIT_RUNTIME=0
  -lidbfs.js
  "SHELL:-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
  # SDL's audio resumes the browser's audio at the first touch with these.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/library_functions.json")
set_property(TARGET fennigold APPEND PROPERTY LINK_DEPENDS "${shell}" "${sound_lengths}" "${font_cache}.made" "${CMAKE_SOURCE_DIR}/platform/web/fonts.conf"
  "${CMAKE_SOURCE_DIR}/platform/web/documents.js" "${CMAKE_SOURCE_DIR}/platform/web/page.js")

# The painter's kernel test, built for the browser and run under node by scripts/test: the
# SIMD forms must draw as the portable one here too.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
add_executable(pixel_kernels_test tests/display/pixel_kernels_test.cpp platform/sdl/pixel_kernels.cpp
  platform/sdl/pixel_kernels_simd128.cpp)
target_include_directories(pixel_kernels_test PRIVATE "${FG_WEB_DEPS}/include/SDL2")
target_link_libraries(pixel_kernels_test PRIVATE GTest::gtest_main)
# Its exit status is the tests' (EXIT_RUNTIME); the wasm inside the .js, as this emscripten's
# loader would fetch a separate file with node's fetch, which takes no file paths.
target_link_options(pixel_kernels_test PRIVATE -sEXIT_RUNTIME=1 -sENVIRONMENT=node -sSINGLE_FILE=1)
