# The browser build's tests, where emscripten and node are installed (scripts/setup.sh installs
# them): the headless game built for wasm plays the native bot run under node; and, where
# Chromium and the pinned puppeteer-core are there too (scripts/setup_web_tests.sh), the page
# plays, keeps its save, works offline and copes with broken storage in headless Chromium.
# The wasm build is the fixture's first step, so a plain build of the game does not wait for it;
# the page and the node program share one build of the game's objects.
find_program(TIDECATCH_EMCMAKE emcmake)
find_program(TIDECATCH_NODE node)
find_program(TIDECATCH_CHROMIUM chromium)
if(TIDECATCH_EMCMAKE AND TIDECATCH_NODE AND NOT TIDECATCH_SANITIZE)
    set(tidecatch_web_work ${CMAKE_BINARY_DIR}/web-work)
    set(tidecatch_web_site ${CMAKE_BINARY_DIR}/web-site)
    set(tidecatch_web_page_tests OFF)
    if(TIDECATCH_CHROMIUM AND EXISTS ${CMAKE_SOURCE_DIR}/tests/web/node_modules/puppeteer-core)
        set(tidecatch_web_page_tests ON)
    endif()
    # emcc and npm keep nothing in the home folder, but get one of their own all the same.
    set(tidecatch_web_home "HOME=set:${tidecatch_web_work}/home")
    if(tidecatch_web_page_tests)
        add_test(NAME web.build
                 COMMAND ${CMAKE_SOURCE_DIR}/scripts/web_build.sh ${tidecatch_web_work}
                         ${tidecatch_web_site} 2)
    else()
        add_test(NAME web.build
                 COMMAND ${CMAKE_COMMAND} -DBINARY=${tidecatch_web_work}/build -DJOBS=2
                         -P ${CMAKE_SOURCE_DIR}/cmake/web/build.cmake)
    endif()
    set_tests_properties(web.build PROPERTIES FIXTURES_SETUP web_build TIMEOUT 1200
                         ENVIRONMENT_MODIFICATION "${tidecatch_web_home}")
    add_test(NAME web.node_bot_matches_native
             COMMAND ${CMAKE_SOURCE_DIR}/tests/web/node_bot_matches.sh $<TARGET_FILE:tidecatch>
                     ${tidecatch_web_work}/build/tidecatch_node.js
                     ${tidecatch_test_folders}/web.node_bot_matches_native)
    tidecatch_own_folders(web.node_bot_matches_native)
    set_tests_properties(web.node_bot_matches_native PROPERTIES
        FIXTURES_REQUIRED "web_build;test_home")
    if(tidecatch_web_page_tests)
        add_test(NAME web.page_in_chromium
                 COMMAND ${TIDECATCH_NODE} ${CMAKE_SOURCE_DIR}/tests/web/page_test.js
                         ${tidecatch_web_site} ${CMAKE_SOURCE_DIR}/scripts/web_serve.py
                         ${tidecatch_test_folders}/web.page_in_chromium)
        # Chromium's profile and caches go to the test's own folders, never the real home.
        set(own ${tidecatch_test_folders}/web.page_in_chromium)
        set_tests_properties(web.page_in_chromium PROPERTIES
            FIXTURES_REQUIRED "web_build;test_home" TIMEOUT 600 RESOURCE_LOCK chromium
            ENVIRONMENT_MODIFICATION
                "HOME=set:${own}/home;XDG_CONFIG_HOME=set:${own}/config;XDG_CACHE_HOME=set:${own}/cache")
    endif()
endif()
