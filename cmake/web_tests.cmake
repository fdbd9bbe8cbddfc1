# The browser build's tests, where emscripten and node are installed (scripts/setup.sh installs
# them): the headless game built for wasm plays the native bot run under node. The wasm build
# itself is the fixture's first step, so a plain build of the game does not wait for it.
find_program(TIDECATCH_EMCMAKE emcmake)
find_program(TIDECATCH_NODE node)
if(TIDECATCH_EMCMAKE AND TIDECATCH_NODE AND NOT TIDECATCH_SANITIZE)
    set(tidecatch_web_node ${CMAKE_BINARY_DIR}/web-node)
    add_test(NAME web.build_node
             COMMAND ${CMAKE_COMMAND} -DBINARY=${tidecatch_web_node} -DJOBS=2
                     -P ${CMAKE_SOURCE_DIR}/cmake/web/build.cmake)
    # emcc keeps nothing in the home folder, but is given one of its own all the same.
    set_tests_properties(web.build_node PROPERTIES
        FIXTURES_SETUP web_node TIMEOUT 900
        ENVIRONMENT_MODIFICATION "HOME=set:${tidecatch_web_node}-home")
    add_test(NAME web.node_bot_matches_native
             COMMAND ${CMAKE_SOURCE_DIR}/tests/web/node_bot_matches.sh $<TARGET_FILE:tidecatch>
                     ${tidecatch_web_node}/tidecatch_node.js
                     ${tidecatch_test_folders}/web.node_bot_matches_native)
    tidecatch_own_folders(web.node_bot_matches_native)
    set_tests_properties(web.node_bot_matches_native PROPERTIES
        FIXTURES_REQUIRED "web_node;test_home")
endif()
