# Installation and the Debian package (cmake --build build --target package).
#
# Every program of the project goes to bin/ and comes into the package with a plain
# `install(TARGETS <program>)`; dist/zorbel05-start starts any of them in the user's working
# folder (`zorbel05-start <program>`). The desktop entry starts the main program through it.

set(ZORBEL_MAINTAINER "Zorbel 05 developers <zorbel05@example.org>")

install(TARGETS zorbel05 zorbel05-protokolle)
# The printing module, which the programs load from this folder beside their own.
install(TARGETS zorbel05-drucker LIBRARY DESTINATION ${ZORBEL_MODULE_DIR})
install(PROGRAMS ${CMAKE_SOURCE_DIR}/dist/zorbel05-start TYPE BIN)
install(FILES ${CMAKE_SOURCE_DIR}/dist/kvt.ina DESTINATION ${CMAKE_INSTALL_DATADIR}/zorbel05)
install(FILES ${CMAKE_SOURCE_DIR}/dist/zorbel05.desktop ${CMAKE_SOURCE_DIR}/dist/zorbel05-protokolle.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/zorbel05.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian wants the copyright and a compressed changelog beside every package's files.
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/dist/changelog)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorbel05)
set(CPACK_PACKAGE_VENDOR "Zorbel 05 developers")
set(CPACK_PACKAGE_CONTACT "${ZORBEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writing lessons for primary school")
set(CPACK_PACKAGE_DESCRIPTION [[Zorbel 05 prints worksheets on which every word of a typed text is a closed
outline of boxes, one box per letter, shaped like the letter in one of four
German school scripts, and runs a copy-typing exercise whose protocols are
stored per pupil. The program speaks German.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries are found by dpkg-shlibdeps; the fonts the letter shapes are measured in
# and Qt's German texts are no library, so they are named here, nor is the German word list
# the overview takes practice words from. On a Wayland desktop Qt's
# Wayland platform draws the windows sharp at any scale; without it they go through XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, wngerman")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The package's file name, for its check among the tests (scripts/check-package).
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE ZORBEL_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ZORBEL_DEB_FILE ${CMAKE_BINARY_DIR}/${CPACK_PACKAGE_NAME}_${PROJECT_VERSION}_${ZORBEL_DEB_ARCH}.deb)
