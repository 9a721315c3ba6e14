# The Debian package, built by CPack from the install target: `cpack -G DEB` in the build
# folder (scripts/package.sh does it and checks the result).

# The company's domain is not settled yet: the maintainer address and the AppStream id
# below stand on the reserved example domain, and each is changed here, in one place.
set(QUARN_PACKAGE_MAINTAINER "Velmo-Quarn maintainers <maintainers@velmo-quarn.example>"
  CACHE STRING "The Maintainer field of the Debian package")
set(QUARN_APPSTREAM_ID "example.velmo_quarn.quarn_config"
  CACHE STRING "The AppStream component id (reverse DNS), also the metainfo file's name")

# Documentation: the README and the changelog (a native package's: changelog.gz),
# compressed as Debian wants it.
set(quarn_doc_dir share/doc/quarn-config)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${quarn_doc_dir})
# No licence is granted yet: the copyright file says so, and that every right is reserved.
configure_file(${PROJECT_SOURCE_DIR}/data/debian/copyright.in ${PROJECT_BINARY_DIR}/debian/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/debian/copyright DESTINATION ${quarn_doc_dir})
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog.in
  ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  VERBATIM)
add_custom_target(quarn_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${quarn_doc_dir})

# AppStream metainfo, with the project's version as its release.
configure_file(${PROJECT_SOURCE_DIR}/data/quarn-config.metainfo.xml
  ${PROJECT_BINARY_DIR}/metainfo/${QUARN_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/metainfo/${QUARN_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)

set(CPACK_PACKAGE_NAME quarn-config)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Velmo-Quarn")
set(CPACK_PACKAGE_CONTACT "${QUARN_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration tool for Velmo-Quarn network appliances")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUARN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack writes the summary as the first line and indents each of these below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"quarn-config finds Velmo-Quarn devices (appliances that bridge Bluetooth
serial links to TCP/IP over Ethernet) by UDP broadcast, connects over TCP,
logs in and reads and changes the device's configuration, in English or
Korean.

The package also holds quarnctl, a command-line tool that discovers
devices, runs commands and backs up and restores a configuration, and
quarn-sim, a device simulator on loopback addresses.")
# The libraries come from the binaries (dpkg-shlibdeps); the fonts the dialogs are drawn
# with are not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-nanum")
# Maintainer scripts and control files with the permissions dpkg expects.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
