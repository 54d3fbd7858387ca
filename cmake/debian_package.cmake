# The Debian package: `cpack -G DEB` in the build folder writes
# lineacle_VERSION_ARCH.deb, which lintian accepts (.ci/run checks it).
# Its files are those of the install rules, plus what Debian asks of every
# package: the copyright, the changelog and the overrides of lintian tags
# left on purpose.

# Who answers for the package; a release sets its own address.
set(LINEACLE_MAINTAINER "Lineacle maintainers <maintainers@lineacle.example>"
    CACHE STRING "The Debian package's maintainer, as Name <address>")

set(debian ${CMAKE_CURRENT_LIST_DIR}/debian)

# The changelog's newest entry must be this version: a new version without
# its entry fails here rather than in lintian.
file(STRINGS ${debian}/changelog.in newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^lineacle \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in: the newest entry is not "
                      "version ${PROJECT_VERSION}: ${newest}")
endif()
configure_file(${debian}/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog
               @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
  COMMENT "Debian changelog"
  VERBATIM)
add_custom_target(debian_changelog ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${debian}/copyright ${PROJECT_BINARY_DIR}/debian/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${debian}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME lineacle)

# Depends: the shared libraries the programs link, as dpkg-shlibdeps finds
# them, and what a folder declares in the global property
# LINEACLE_DEBIAN_DEPENDS (a font, a library it opens itself).
get_property(declared GLOBAL PROPERTY LINEACLE_DEBIAN_DEPENDS)
list(REMOVE_DUPLICATES declared)
list(JOIN declared ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_PACKAGE_NAME lineacle)
set(CPACK_PACKAGE_VENDOR "Lineacle")
set(CPACK_PACKAGE_CONTACT "${LINEACLE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LINEACLE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "family history charts and reports for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Pedigree, ancestors and descendants charts, family group sheets, name
scans and relationships in words, on an 80x25 terminal, the printer and
report files, from a family database imported from GEDCOM.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS man-db)
# lineacle-print --lp hands the PDF to the printing system.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS cups-client)
# Programs without their symbol tables; there is no -dbgsym package.
set(CPACK_LINEACLE_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${debian}/strip.cmake)
include(CPack)
