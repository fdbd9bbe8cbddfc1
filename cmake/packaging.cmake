# Installing the game in Debian's games layout, and the Debian package built from it by CPack
# (cpack -G DEB in the build folder; scripts/package.sh does it all).
#
#   <prefix>/games/tidecatch                       the program
#   <prefix>/share/games/tidecatch/                 the content (src/app/content_folder.h finds
#                                                   it from the program's own folder, so any
#                                                   prefix works)
#   <prefix>/share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/,
#   share/doc/tidecatch/                            menu entry, icons, AppStream, man page, docs
#
# A further program is installed the same way: tidecatch_install_program(<target>).
#
# Only a native Linux build installs and packages this way (a browser build has its own files).
if(EMSCRIPTEN OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

# The AppStream and desktop-entry id.
set(TIDECATCH_APP_ID "org.tidecatch.tidecatch")
set(TIDECATCH_HOMEPAGE "https://tidecatch.example.org"
    CACHE STRING "Home page named in the package and the AppStream file")
set(TIDECATCH_MAINTAINER "Tidecatch developers <maintainers@tidecatch.example.org>"
    CACHE STRING "The package's Maintainer field")

set(tidecatch_bindir games)
set(tidecatch_contentdir share/games/tidecatch)
set(tidecatch_docdir share/doc/tidecatch)
set(tidecatch_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(tidecatch_packaging_out ${CMAKE_BINARY_DIR}/packaging)

# An installed program is linked with full RELRO (its relocations read-only once it has
# started, as Debian builds its packages), and is stripped as dh_strip does: no symbols, no
# .comment or .note sections.
function(tidecatch_install_program target)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
    install(TARGETS ${target} RUNTIME DESTINATION ${tidecatch_bindir})
    if(NOT TIDECATCH_SANITIZE)
        set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${tidecatch_bindir}/$<TARGET_FILE_NAME:${target}>")
        install(CODE "execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment
                      --remove-section=.note --strip-unneeded \"${installed}\"
                      COMMAND_ERROR_IS_FATAL ANY)")
    endif()
endfunction()
tidecatch_install_program(tidecatch)
if(TARGET tidecatch-window)
    tidecatch_install_program(tidecatch-window)
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${tidecatch_contentdir}
        PATTERN README.md EXCLUDE)

# The release date is the one CHANGELOG.md gives this version: a version without a section
# there is not ready to ship.
file(READ ${CMAKE_SOURCE_DIR}/CHANGELOG.md tidecatch_changelog)
if(NOT tidecatch_changelog MATCHES "## \\[${PROJECT_VERSION}\\] - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])")
    message(FATAL_ERROR "CHANGELOG.md has no section \"## [${PROJECT_VERSION}] - YYYY-MM-DD\" "
                        "for the version in CMakeLists.txt")
endif()
set(TIDECATCH_RELEASE_DATE ${CMAKE_MATCH_1})
execute_process(COMMAND date -u -R -d "${TIDECATCH_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE tidecatch_release_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE)

configure_file(${tidecatch_packaging}/tidecatch.desktop.in
               ${tidecatch_packaging_out}/${TIDECATCH_APP_ID}.desktop @ONLY)
configure_file(${tidecatch_packaging}/tidecatch.metainfo.xml.in
               ${tidecatch_packaging_out}/${TIDECATCH_APP_ID}.metainfo.xml @ONLY)
configure_file(${tidecatch_packaging}/changelog.in ${tidecatch_packaging_out}/changelog @ONLY)
configure_file(${tidecatch_packaging}/tidecatch.6.in ${tidecatch_packaging_out}/tidecatch.6 @ONLY)

# Debian wants man pages and changelogs compressed, without a time stamp in the gzip header.
set(tidecatch_gzipped)
foreach(file tidecatch.6 changelog)
    add_custom_command(OUTPUT ${tidecatch_packaging_out}/${file}.gz
        COMMAND gzip -9nc ${tidecatch_packaging_out}/${file} > ${tidecatch_packaging_out}/${file}.gz
        DEPENDS ${tidecatch_packaging_out}/${file}
        VERBATIM)
    list(APPEND tidecatch_gzipped ${tidecatch_packaging_out}/${file}.gz)
endforeach()
add_custom_command(OUTPUT ${tidecatch_packaging_out}/CHANGELOG.md.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/CHANGELOG.md > ${tidecatch_packaging_out}/CHANGELOG.md.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)
list(APPEND tidecatch_gzipped ${tidecatch_packaging_out}/CHANGELOG.md.gz)
add_custom_target(tidecatch_package_files ALL DEPENDS ${tidecatch_gzipped})

install(FILES ${tidecatch_packaging_out}/${TIDECATCH_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${tidecatch_packaging_out}/${TIDECATCH_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${tidecatch_packaging_out}/tidecatch.6.gz DESTINATION share/man/man6)
if(TARGET tidecatch-window)
    # The window program takes tidecatch's command line (tidecatch runs it for a window run);
    # its page is tidecatch's.
    file(CREATE_LINK tidecatch.6.gz ${tidecatch_packaging_out}/tidecatch-window.6.gz SYMBOLIC)
    install(FILES ${tidecatch_packaging_out}/tidecatch-window.6.gz DESTINATION share/man/man6)
endif()
install(FILES ${tidecatch_packaging}/icons/tidecatch.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${tidecatch_packaging}/icons/tidecatch-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME tidecatch.png)
endforeach()
install(FILES ${tidecatch_packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME tidecatch)
install(FILES ${tidecatch_packaging}/copyright ${tidecatch_packaging_out}/changelog.gz
              ${tidecatch_packaging_out}/CHANGELOG.md.gz
        DESTINATION ${tidecatch_docdir})

# cpack builds only what the package holds (scripts/package.sh builds those targets first), not
# the tests and benchmarks the "all" target has as well.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tidecatch)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tidecatch developers")
set(CPACK_PACKAGE_CONTACT ${TIDECATCH_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle spear-fishing game in 3D")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tidecatch)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TIDECATCH_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TIDECATCH_HOMEPAGE})
# The summary is the first line of the package's description; CPack indents the rest.
set(CPACK_PACKAGE_DESCRIPTION
    "Press to dive, harpoon fish through a chain of underwater rooms, surface
with a full catch, sell it and buy upgrades that take the diver deeper and
on to new locations.

The game plays in a window (SDL2 and OpenGL 3.3) or headless, where a bot
plays it through simulated presses and reports how the game is balanced.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, so the linked libraries do not name them: the interface font, the GL
# library SDL2 opens for the window's context, and the GL drivers.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# The install rules, tested in the suite without building a package: the game installed under
# a prefix of its own plays a bot dive from there (the package itself is built and checked by
# scripts/package.sh, which CI runs).
add_test(NAME packaging.installed_tree
         COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/installed_tree.sh ${CMAKE_BINARY_DIR}
                 ${tidecatch_test_folders}/packaging.installed_tree)
tidecatch_own_folders(packaging.installed_tree)
set_tests_properties(packaging.installed_tree PROPERTIES PASS_REGULAR_EXPRESSION "installed tree OK")

# --version names the version set in CMakeLists.txt, and the git revision in a checkout.
add_test(NAME program.version COMMAND tidecatch --version)
tidecatch_own_folders(program.version)
string(REPLACE "." "\\." tidecatch_version_pattern ${PROJECT_VERSION})
set_tests_properties(program.version PROPERTIES PASS_REGULAR_EXPRESSION
    "^tidecatch ${tidecatch_version_pattern}( \\(git [0-9a-f]+(-dirty)?\\))?\n$")
