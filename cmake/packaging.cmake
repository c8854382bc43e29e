# The Debian package of the program (cpack, or the "package" target): the program in /usr/bin,
# assets and configuration in /usr/share/fakecall (the program finds them relative to itself), a
# desktop entry and an icon scaled from the caller's picture. Its architecture is the one built
# for (amd64, or armhf with cmake/toolchain-armhf.cmake); dpkg-shlibdeps computes the libraries'
# dependencies.
include(GNUInstallDirs)
set(FAKECALL_VERSION 0.1.0)

include(${PROJECT_SOURCE_DIR}/cmake/make_icon.cmake)
set(icon ${CMAKE_CURRENT_BINARY_DIR}/packaging/fakecall.png)
fakecall_icon(${icon} 256)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(fakecall_package_files ALL DEPENDS ${icon} ${changelog})

install(TARGETS fakecall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/fakecall/assets
  PATTERN make-* EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/config/deployment.json ${PROJECT_SOURCE_DIR}/config/simulated-ads.json
  DESTINATION ${CMAKE_INSTALL_DATADIR}/fakecall/config)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/fakecall.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

execute_process(COMMAND dpkg-architecture -t${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
  OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fakecall)
set(CPACK_PACKAGE_VERSION ${FAKECALL_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pretend video call")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fake Call stages a video call that nobody makes: the phone rings with the
caller's picture pulsing to the ringtone, and once answered it shows your
camera, counts the minutes and has the caller answer your question with a
voice clip. Ads come from two simulated ad networks.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Fake Call developers <developers@fakecall.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not tell: the font drawn by path, and GStreamer's camera sources.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, gstreamer1.0-plugins-base")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, xdg-utils")
# dpkg-shlibdeps reads the target's libraries from its multiarch folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/packaging/cpack-env.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{DEB_HOST_ARCH} ${deb_arch})\n")
include(CPack)
