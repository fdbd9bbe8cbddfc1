# cmake -DBINARY=<folder> [-DTARGETS=a;b] [-DJOBS=n] [-DPAGE=ON -DIMGUI=<folder> -DFONT=<ttf>]
#       -P build.cmake
# Configures the browser build with emcmake and builds the targets asked for. It configures every
# time (a few seconds), so a build folder made for the node program alone takes the page later.
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
if(NOT TARGETS)
    set(TARGETS tidecatch_node)
endif()
if(NOT JOBS)
    set(JOBS 2)
endif()
if(NOT PAGE)
    set(PAGE OFF)
endif()
find_program(EMCMAKE emcmake REQUIRED)
# emcc's JavaScript tools need Debian's node modules (acorn), which a node from elsewhere does
# not look for by itself.
set(ENV{NODE_PATH} "/usr/share/nodejs:$ENV{NODE_PATH}")
execute_process(
    COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${source} -B ${BINARY} -G Ninja
            -DCMAKE_BUILD_TYPE=Release -DTIDECATCH_WEB_PAGE=${PAGE}
            -DTIDECATCH_IMGUI_SOURCE=${IMGUI} -DTIDECATCH_WEB_FONT=${FONT}
    RESULT_VARIABLE failed)
if(failed)
    file(REMOVE ${BINARY}/CMakeCache.txt)
    message(FATAL_ERROR "the browser build does not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j${JOBS} --target ${TARGETS}
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the browser build fails")
endif()
