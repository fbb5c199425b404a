# Sets ZORVANE_COPYRIGHT_YEAR and ZORVANE_COPYRIGHT_HOLDER from the copyright line of LICENSE
# ("Copyright (c) YEAR HOLDER"), for the version resource and the packages to state.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE zorvane_copyright_line REGEX "^Copyright \\(c\\) "
     LIMIT_COUNT 1)
if(NOT zorvane_copyright_line MATCHES "^Copyright \\(c\\) ([0-9]+) (.+)$")
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(ZORVANE_COPYRIGHT_YEAR ${CMAKE_MATCH_1})
set(ZORVANE_COPYRIGHT_HOLDER ${CMAKE_MATCH_2})
