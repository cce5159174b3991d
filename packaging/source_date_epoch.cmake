# KERBOLIN_SOURCE_DATE_EPOCH: the time stamp of everything in the package,
# the last commit's; where there is no git (an unpacked source archive) the
# date of the changelog's newest entry; SOURCE_DATE_EPOCH set when
# configuring goes first. CMake reads it again when HEAD moves (see below
# for a repository without reflogs).
set(KERBOLIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
find_package(Git QUIET)
if(KERBOLIN_SOURCE_DATE_EPOCH STREQUAL "" AND GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --git-path logs/HEAD --git-path HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE git_paths OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
  string(REPLACE "\n" ";" git_paths "${git_paths}")
  list(LENGTH git_paths git_path_count)
  set(toplevel)
  if(git_result EQUAL 0 AND git_path_count EQUAL 3)
    list(GET git_paths 0 toplevel)
  endif()
  get_filename_component(source_dir ${PROJECT_SOURCE_DIR} REALPATH)
  # Only the project's own repository, not one the unpacked source lies in.
  if(toplevel STREQUAL source_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE KERBOLIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The reflog grows with every commit, checkout and reset. Where there is
    # none (reflogs turned off), HEAD itself: that notices a checkout, not a
    # new commit on the same branch, which then needs a new configure.
    list(GET git_paths 1 head_log)
    list(GET git_paths 2 head)
    get_filename_component(head_log ${head_log} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    get_filename_component(head ${head} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    if(NOT EXISTS ${head_log})
      set(head_log ${head})
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
  endif()
endif()
if(KERBOLIN_SOURCE_DATE_EPOCH STREQUAL "")
  file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog.in trailers REGEX "^ -- ")
  list(GET trailers 0 newest)
  string(REGEX REPLACE "^ -- .*  " "" newest "${newest}")
  execute_process(COMMAND date -u -d "${newest}" +%s
                  OUTPUT_VARIABLE KERBOLIN_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
