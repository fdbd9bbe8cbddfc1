# Run at every build (cmake -P): writes the version header from the project's version and, in
# a git checkout, the revision it was built from ("-dirty" with uncommitted changes). The file
# is only rewritten when its text changes, so an unchanged tree recompiles nothing.
#   -DVERSION=<x.y.z> -DSOURCE_DIR=<tree> -DOUTPUT=<header>
set(revision "")
find_program(GIT_EXECUTABLE git)
if(GIT_EXECUTABLE AND EXISTS ${SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=10 HEAD
                    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
        set(revision "")
    else()
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain
                                --untracked-files=no
                        OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(changes)
            string(APPEND revision "-dirty")
        endif()
    endif()
endif()
set(text "// Written by cmake/write_version_header.cmake at build time.\n"
         "#define TIDECATCH_VERSION \"${VERSION}\"\n"
         "#define TIDECATCH_GIT_REVISION \"${revision}\"\n")
string(CONCAT text ${text})
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUTPUT} "${text}")
endif()
