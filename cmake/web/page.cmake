# tidecatch_page: the game in a page (src/web/ over the shared renderer), WebGL2, IndexedDB for
# the data folder. Dear ImGui is compiled from its sources (TIDECATCH_IMGUI_SOURCE, fetched by
# scripts/fetch_imgui_source.sh); the content folder and the interface font (subset to the
# glyphs the content uses, TIDECATCH_WEB_FONT) are packed into tidecatch_page.data.
if(NOT EXISTS ${TIDECATCH_IMGUI_SOURCE}/imgui.cpp)
    message(FATAL_ERROR "TIDECATCH_IMGUI_SOURCE (${TIDECATCH_IMGUI_SOURCE}) holds no imgui.cpp")
endif()
set(TIDECATCH_WEB_FONT "" CACHE FILEPATH "The interface font packed into the page")
if(NOT EXISTS "${TIDECATCH_WEB_FONT}")
    message(FATAL_ERROR "TIDECATCH_WEB_FONT (${TIDECATCH_WEB_FONT}) is missing")
endif()

tidecatch_web_sources(renderer_sources renderer web)
set(imgui_sources ${TIDECATCH_IMGUI_SOURCE}/imgui.cpp ${TIDECATCH_IMGUI_SOURCE}/imgui_draw.cpp
                  ${TIDECATCH_IMGUI_SOURCE}/imgui_tables.cpp ${TIDECATCH_IMGUI_SOURCE}/imgui_widgets.cpp)
set_source_files_properties(${imgui_sources} PROPERTIES COMPILE_OPTIONS "-w")
add_executable(tidecatch_page $<TARGET_OBJECTS:tidecatch_web_game> ${renderer_sources} ${imgui_sources}
               
               ${tidecatch_root}/src/desktop/synth.cpp ${tidecatch_root}/src/desktop/sound_list.cpp
               ${tidecatch_root}/src/desktop/game_sounds.cpp)
tidecatch_web_settings(tidecatch_page)
target_include_directories(tidecatch_page SYSTEM PRIVATE ${TIDECATCH_IMGUI_SOURCE})
target_compile_definitions(tidecatch_page PRIVATE IMGUI_DISABLE_DEMO_WINDOWS
                           IMGUI_DISABLE_DEBUG_TOOLS)
target_link_options(tidecatch_page PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sEXPORTED_RUNTIME_METHODS=FS -lidbfs.js -lopenal
    "SHELL:--preload-file ${tidecatch_root}/content@/content"
    "SHELL:--preload-file ${TIDECATCH_WEB_FONT}@/ui.ttf")
