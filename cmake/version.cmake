# The program's version: the project() version in CMakeLists.txt is the one place it is set;
# the git revision is added at build time when the tree is a git checkout. The header lands in
# <build>/generated/tidecatch_version.h and only src/app/version.cpp includes it.
set(tidecatch_generated ${CMAKE_BINARY_DIR}/generated)
add_custom_target(tidecatch_version_header
    COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DOUTPUT=${tidecatch_generated}/tidecatch_version.h
            -P ${CMAKE_SOURCE_DIR}/cmake/write_version_header.cmake
    BYPRODUCTS ${tidecatch_generated}/tidecatch_version.h
    COMMENT "Version header"
    VERBATIM)

# Adds the version header to `target`, a program compiled with src/app/version.cpp.
function(tidecatch_use_version target)
    add_dependencies(${target} tidecatch_version_header)
    target_include_directories(${target} PRIVATE ${tidecatch_generated})
endfunction()
