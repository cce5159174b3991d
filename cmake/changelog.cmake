# KERBOLIN_CHANGELOG_VERSION and KERBOLIN_RELEASE_DATE (YYYY-MM-DD, UTC):
# the version and the date of debian/changelog's first, newest entry. The
# package build takes its time stamps (SOURCE_DATE_EPOCH) from that entry
# too, so neither depends on git: an exported tree configures the same.
get_filename_component(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} headings REGEX "^kerbolin \\(")
file(STRINGS ${changelog} trailers REGEX "^ -- ")
if(NOT headings OR NOT trailers)
  message(FATAL_ERROR "${changelog}: no entry")
endif()
list(GET headings 0 newest)
# The version CMake can hold: the leading numbers of the package's version.
if(NOT newest MATCHES "^kerbolin \\(([0-9]+(\\.[0-9]+)*)[^)]*\\)")
  message(FATAL_ERROR "${changelog}: no version in \"${newest}\"")
endif()
set(KERBOLIN_CHANGELOG_VERSION ${CMAKE_MATCH_1})
list(GET trailers 0 newest)
string(REGEX REPLACE "^ -- .*  " "" newest "${newest}")
execute_process(COMMAND date -u -d "${newest}" +%F
                OUTPUT_VARIABLE KERBOLIN_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
unset(changelog)
unset(headings)
unset(trailers)
unset(newest)
