# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package). Included from the top-level CMakeLists.txt, because
# CPack's package target belongs there.
include(GNUInstallDirs)
set(CLIPFOLIO_APP_ID com.kestrix.Clipfolio)
set(CLIPFOLIO_PACKAGE_NAME kestrix-clipfolio)
set(PACKAGING_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(PACKAGING_BINARY ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS clipfolio clipfolio-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Started by clipfolio-cli for the commands it does not hold (src/cli).
install(TARGETS clipfolio-cli-full RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/clipfolio)
install(FILES ${PACKAGING_SOURCE}/${CLIPFOLIO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PACKAGING_SOURCE}/${CLIPFOLIO_APP_ID}.metainfo.xml
  ${PACKAGING_BINARY}/${CLIPFOLIO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PACKAGING_BINARY}/${CLIPFOLIO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Made at build time: the icon by the skin generator; the manual page and the
# completion by clipfolio-cli from its option declarations, like its --help.
set(ICON_DIR ${PACKAGING_BINARY}/icons)
add_custom_command(
  OUTPUT ${ICON_DIR}/256x256/apps/${CLIPFOLIO_APP_ID}.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:skingen> --icons ${ICON_DIR} ${CLIPFOLIO_APP_ID}
  DEPENDS skingen
  COMMENT "Drawing the application icon")
add_custom_command(
  OUTPUT ${PACKAGING_BINARY}/clipfolio-cli.1.gz
  COMMAND sh -c "$<TARGET_FILE:clipfolio-cli> --manpage | gzip -9n > clipfolio-cli.1.gz"
  DEPENDS clipfolio-cli
  WORKING_DIRECTORY ${PACKAGING_BINARY}
  COMMENT "Writing the manual page of clipfolio-cli" VERBATIM)
add_custom_command(
  OUTPUT ${PACKAGING_BINARY}/clipfolio-cli.bash
  COMMAND sh -c "$<TARGET_FILE:clipfolio-cli> --bash-completion > clipfolio-cli.bash"
  DEPENDS clipfolio-cli
  WORKING_DIRECTORY ${PACKAGING_BINARY}
  COMMENT "Writing the bash completion of clipfolio-cli" VERBATIM)
add_custom_command(
  OUTPUT ${PACKAGING_BINARY}/clipfolio.1.gz
  COMMAND sh -c "gzip -9n < ${PACKAGING_SOURCE}/clipfolio.1 > clipfolio.1.gz"
  DEPENDS ${PACKAGING_SOURCE}/clipfolio.1
  WORKING_DIRECTORY ${PACKAGING_BINARY} VERBATIM)
configure_file(${PACKAGING_SOURCE}/changelog.in ${PACKAGING_BINARY}/changelog @ONLY)
add_custom_command(
  OUTPUT ${PACKAGING_BINARY}/changelog.Debian.gz
  COMMAND sh -c "gzip -9n < changelog > changelog.Debian.gz"
  DEPENDS ${PACKAGING_BINARY}/changelog
  WORKING_DIRECTORY ${PACKAGING_BINARY} VERBATIM)
add_custom_target(install_files ALL DEPENDS
  ${ICON_DIR}/256x256/apps/${CLIPFOLIO_APP_ID}.png ${PACKAGING_BINARY}/clipfolio-cli.1.gz
  ${PACKAGING_BINARY}/clipfolio.1.gz ${PACKAGING_BINARY}/clipfolio-cli.bash ${PACKAGING_BINARY}/changelog.Debian.gz)

install(DIRECTORY ${ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PACKAGING_BINARY}/clipfolio-cli.1.gz ${PACKAGING_BINARY}/clipfolio.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PACKAGING_BINARY}/clipfolio-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME clipfolio-cli)
install(FILES ${PACKAGING_SOURCE}/copyright ${PACKAGING_BINARY}/changelog.Debian.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CLIPFOLIO_PACKAGE_NAME})

# The Debian package: dependencies found from the programs' libraries
# (runtime packages only), stripped programs, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CLIPFOLIO_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR Kestrix)
set(CPACK_PACKAGE_CONTACT "Kestrix Clipfolio developers <clipfolio@kestrix.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop video toolbox: download, convert and upload videos")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Around one queue of tasks Kestrix Clipfolio downloads videos from video-page
addresses, converts them and uploads them to a video-sharing account. Beside
the queue it searches and browses videos, captures from cameras and
microphones, plays files, and finds duplicate files and removes or shreds
them. The clipfolio-cli command runs the same work from scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.kestrix.com/products/multimedia/kestrix-clipfolio/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The player's Qt Multimedia backend plays the common files with these.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-good, gstreamer1.0-libav")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/package)
include(CPack)
