# The page build: tarvolin.html/.js/.wasm and tarvolin.data, which holds the assets, the made
# sounds and the fonts cut down to the characters the game shows.
set(TARVOLIN_WEB_DATA "${CMAKE_BINARY_DIR}/web-data")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Every file the data is made from; a changed asset remakes it.
file(GLOB_RECURSE TARVOLIN_WEB_ASSET_FILES CONFIGURE_DEPENDS "${TARVOLIN_ASSET_DIR}/*")
file(GLOB_RECURSE TARVOLIN_WEB_TEXT_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/game/*.cpp"
     "${CMAKE_SOURCE_DIR}/game/*.h")
get_property(TARVOLIN_WEB_SOUND_FILES GLOBAL PROPERTY TARVOLIN_SOUND_FILES)
set(TARVOLIN_WEB_STAMP "${TARVOLIN_WEB_DATA}/.made")
add_custom_command(
  OUTPUT "${TARVOLIN_WEB_STAMP}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${TARVOLIN_WEB_DATA}/fonts"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${TARVOLIN_WEB_DATA}/fonts"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/webdata/pack_assets.py"
          --out "${TARVOLIN_WEB_DATA}/assets" "${TARVOLIN_ASSET_DIR}" "${TARVOLIN_GENERATED_ASSET_DIR}"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/fontsubset/fontsubset.py"
          --assets "${TARVOLIN_ASSET_DIR}" --sources "${CMAKE_SOURCE_DIR}/game"
          --sources "${CMAKE_SOURCE_DIR}/engine" --output "${TARVOLIN_WEB_DATA}/fonts"
  COMMAND "${CMAKE_COMMAND}" -E touch "${TARVOLIN_WEB_STAMP}"
  DEPENDS ${TARVOLIN_WEB_ASSET_FILES} ${TARVOLIN_WEB_TEXT_SOURCES} ${TARVOLIN_WEB_SOUND_FILES}
          "${CMAKE_SOURCE_DIR}/tools/fontsubset/fontsubset.py"
          "${CMAKE_SOURCE_DIR}/tools/webdata/pack_assets.py"
  COMMENT "Making the page's data in ${TARVOLIN_WEB_DATA}"
  VERBATIM)
add_custom_target(web_data DEPENDS "${TARVOLIN_WEB_STAMP}")

add_executable(tarvolin "${CMAKE_CURRENT_LIST_DIR}/WebMain.cpp" "${CMAKE_CURRENT_LIST_DIR}/WebRecords.cpp")
target_link_libraries(tarvolin PRIVATE game engine_sdl engine_web tool_records tarvolin_warnings)
add_dependencies(tarvolin web_data)
# The page's files alone in site/, which is what a web server serves.
set(TARVOLIN_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set_target_properties(tarvolin PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${TARVOLIN_WEB_SITE}"
                                          LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html;${TARVOLIN_WEB_STAMP}")
target_link_options(tarvolin PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sMINIFY_HTML=0
  -lidbfs.js
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--preload-file ${TARVOLIN_WEB_DATA}/assets@/tarvolin/assets"
  # Where the desktop finds Debian's Nanum fonts, so the font look-up is the same code.
  "SHELL:--preload-file ${TARVOLIN_WEB_DATA}/fonts@/usr/share/fonts/truetype/nanum"
  # The records control of the page passes the file's text through the heap: it outgrows the stack.
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_tarvolin_mounted,_tarvolin_back,_tarvolin_export_records,_tarvolin_records_error,_tarvolin_import_records,_tarvolin_records_backups,_tarvolin_restore_record,_tarvolin_records_damage,_tarvolin_set_store_aside,_malloc,_free"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8")

# The page's icon beside it.
add_custom_command(TARGET tarvolin POST_BUILD
  COMMAND "${CMAKE_COMMAND}" -E copy "${TARVOLIN_ASSET_DIR}/Art/Logo/emblem.svg"
          "${TARVOLIN_WEB_SITE}/tarvolin.svg"
  VERBATIM)

# What makes the page an installable app that plays offline: its manifest, icons made from the
# emblem, the phone habits' script and style, and the service worker stamped with the build's
# version, which is a hash of every file it caches (so each new build replaces the old cache).
find_program(TARVOLIN_RSVG_CONVERT rsvg-convert DOC "librsvg's rasteriser, for the page's PNG icons")
if(NOT TARVOLIN_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin (scripts/web-deps does)")
endif()
set(TARVOLIN_WEB_ICONS "${TARVOLIN_WEB_SITE}/icon-192.png" "${TARVOLIN_WEB_SITE}/icon-512.png"
    "${TARVOLIN_WEB_SITE}/icon-maskable-512.png" "${TARVOLIN_WEB_SITE}/apple-touch-icon.png")
add_custom_command(
  OUTPUT ${TARVOLIN_WEB_ICONS}
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/make_icons.py"
          --emblem "${TARVOLIN_ASSET_DIR}/Art/Logo/emblem.svg" --out "${TARVOLIN_WEB_SITE}"
          --rsvg-convert "${TARVOLIN_RSVG_CONVERT}"
  DEPENDS "${TARVOLIN_ASSET_DIR}/Art/Logo/emblem.svg" "${CMAKE_SOURCE_DIR}/web/make_icons.py"
  COMMENT "Making the page's icons"
  VERBATIM)
set(TARVOLIN_WEB_COPIED "")
foreach(name manifest.webmanifest phone.js phone.css)
  add_custom_command(
    OUTPUT "${TARVOLIN_WEB_SITE}/${name}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/web/${name}" "${TARVOLIN_WEB_SITE}/${name}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${name}"
    VERBATIM)
  list(APPEND TARVOLIN_WEB_COPIED "${TARVOLIN_WEB_SITE}/${name}")
endforeach()
# After the link (DEPENDS on the target reruns it whenever the page, its code or its data change).
add_custom_command(
  OUTPUT "${TARVOLIN_WEB_SITE}/service-worker.js"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/stamp_worker.py"
          --template "${CMAKE_SOURCE_DIR}/web/service-worker.js" --site "${TARVOLIN_WEB_SITE}"
  DEPENDS tarvolin ${TARVOLIN_WEB_ICONS} ${TARVOLIN_WEB_COPIED}
          "${CMAKE_SOURCE_DIR}/web/service-worker.js" "${CMAKE_SOURCE_DIR}/web/stamp_worker.py"
          "${TARVOLIN_ASSET_DIR}/Art/Logo/emblem.svg"
  COMMENT "Stamping the page's service worker with the build's version"
  VERBATIM)
add_custom_target(web_site ALL DEPENDS "${TARVOLIN_WEB_SITE}/service-worker.js")
