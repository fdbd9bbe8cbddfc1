# Fails when FOLDER holds anything: the suite ran with HOME pointing there, so whatever is in it
# would have gone into the player's real home folder.
file(GLOB_RECURSE found LIST_DIRECTORIES true "${FOLDER}/*")
if(found)
    list(JOIN found "\n  " listing)
    message(FATAL_ERROR "tests wrote into the home folder:\n  ${listing}")
endif()
