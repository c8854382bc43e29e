# The Debian package of the program (cpack, or the "package" target): the program in /usr/bin,
# assets and configuration in /usr/share/fakecall (the program finds them relative to itself), a
# desktop entry and an icon scaled from the caller's picture. Its architecture is the one built
# for (amd64, or armhf and arm64 with their toolchain files); dpkg-shlibdeps computes the libraries'
# dependencies.
include(GNUInstallDirs)
# Who built the package, as Debian's packaging tools name them: DEBFULLNAME and DEBEMAIL when
# set, else the repository's user; the project has no mailbox of its own to name.
set(maintainer "Fake Call developers <developers@fakecall.example.org>")
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
elseif(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} config user.name WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE git_name OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} config user.email WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE git_email OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(git_name AND git_email)
    set(maintainer "${git_name} <${git_email}>")
  endif()
endif()
set(FAKECALL_MAINTAINER "${maintainer}" CACHE STRING "The packages' maintainer, \"Name <address>\"")
set(maintainer "${FAKECALL_MAINTAINER}")

include(${PROJECT_SOURCE_DIR}/cmake/make_icon.cmake)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/packaging/fakecall.png)
fakecall_icon(${icon} 256)
# The changelog's first entry is this build's version: packaging/changelog, with an entry for a
# build between releases put on top, dated as its commit.
file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog history)
string(FIND "${history}" "fakecall (${FAKECALL_VERSION_TEXT})" released)
if(NOT released EQUAL 0)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%aD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE built_on OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX MATCH "\n -- [^\n]*  ([^\n]*)" last_entry "${history}")
  if(NOT built_on)
    set(built_on ${CMAKE_MATCH_1})
  endif()
  set(history "fakecall (${FAKECALL_VERSION_TEXT}) unstable; urgency=medium\n\n  * A build from the repository, ${FAKECALL_VERSION_TEXT}: the commits since the\n    last release.\n\n -- ${maintainer}  ${built_on}\n\n${history}")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.new "${history}")
file(COPY_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.new ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog ONLY_IF_DIFFERENT)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog)
set(manual ${CMAKE_CURRENT_BINARY_DIR}/packaging/fakecall.1.gz)
add_custom_command(OUTPUT ${manual}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/fakecall.1 > ${manual}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/fakecall.1)
add_custom_target(fakecall_package_files ALL DEPENDS ${icon} ${changelog} ${manual})

# Packages come from the tests' own build trees: installing (and so cpack) takes what is built,
# fakecall and fakecall_package_files, without first building every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS fakecall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where the program looks for it, ../lib/fakecall/modules beside its folder (host/desktop/camera_module.h;
# a folder below lib/fakecall, where a package is not taken to hold libraries that need ldconfig).
install(TARGETS fakecall_gstreamer_module LIBRARY DESTINATION lib/fakecall/modules)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fakecall/assets
  PATTERN make-* EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/config/deployment.json ${PROJECT_SOURCE_DIR}/config/simulated-ads.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fakecall/config)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fakecall.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's architecture name (amd64, armhf) for the target's multiarch triplet.
find_program(DPKG_ARCHITECTURE dpkg-architecture)
if(NOT DPKG_ARCHITECTURE)
  message(FATAL_ERROR "dpkg-architecture is missing: it comes with Debian's dpkg-dev package "
    "(scripts/install-deps build installs it)")
endif()
execute_process(COMMAND ${DPKG_ARCHITECTURE} -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
  OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fakecall)
set(CPACK_PACKAGE_VERSION ${FAKECALL_VERSION_TEXT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pretend video call")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fake Call stages a video call that nobody makes: the phone rings with the
caller's picture pulsing to the ringtone, and once answered it shows your
camera, counts the minutes and has the caller answer your question with a
voice clip. Ads come from two simulated ad networks.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not tell: the font drawn by path, GStreamer's camera sources, and the
# icon theme whose folders the icon goes in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, gstreamer1.0-plugins-base, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, xdg-utils")
# dpkg-shlibdeps reads the target's libraries from its multiarch folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/cpack-env.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{DEB_HOST_ARCH} ${deb_arch})\n")
include(CPack)
