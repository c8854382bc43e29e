# The version, from the repository: the last tag vX.Y.Z and the commits since it,
# "X.Y.Z+N.gHASH" (just "X.Y.Z" on the tagged commit), so a newer build is always a newer package.
# Before the first tag the count runs from 0.1.0. Outside a repository (a source archive) it is
# FAKECALL_VERSION as given, or 0.1.0. Every commit and checkout configures again.
set(FAKECALL_VERSION "" CACHE STRING "The version, when the source is not a git repository")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --match "v[0-9]*" --long
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE described
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE no_tag)
  if(no_tag)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(described "v0.1.0-${commits}-g${hash}")
  endif()
  string(REGEX REPLACE "^v(.*)-([0-9]+)-(g[0-9a-f]+)$" "\\1;\\2;\\3" parts "${described}")
  list(GET parts 0 release)
  list(GET parts 1 since)
  list(GET parts 2 hash)
  if(since EQUAL 0)
    set(version ${release})
  else()
    set(version "${release}+${since}.${hash}")
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
elseif(FAKECALL_VERSION)
  set(version ${FAKECALL_VERSION})
else()
  set(version 0.1.0)
endif()
set(FAKECALL_VERSION_TEXT ${version})
if(NOT FAKECALL_VERSION_TEXT MATCHES "^[0-9][0-9A-Za-z.+~]*$")
  message(FATAL_ERROR "the version \"${FAKECALL_VERSION_TEXT}\" is not a Debian version (digits first; letters, digits, . + ~)")
endif()

# version.h: kVersion, for --version and the page's console.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/version/version.h @ONLY)
add_library(fakecall_version INTERFACE)
target_include_directories(fakecall_version INTERFACE ${PROJECT_BINARY_DIR}/version)
