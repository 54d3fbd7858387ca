# Installing the package: the programs in bin, their manual pages and the
# sample family. `cmake --install` and `cpack -G DEB` use the same rules.
include(GNUInstallDirs)

# Every program of the package; those not (yet) built by this tree are
# skipped, so a program joins the package by being a target of that name.
set(LINEACLE_PROGRAMS
  lineacle-charts LNACLE lineacle-import lineacle-report lineacle-build-sample
  lineacle-edit lineacle-export lineacle-print lineacle-draw lineacle-check
  lineacle-report-tree lineacle-view)
foreach(program IN LISTS LINEACLE_PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
lineacle_link_programs(${LINEACLE_PROGRAMS})

# The programs find each other in their own folder and the sample a fixed
# way from it.
set(LINEACLE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/lineacle)
file(RELATIVE_PATH LINEACLE_INSTALLED_SAMPLE /${CMAKE_INSTALL_BINDIR}
     /${LINEACLE_DATA_DIR}/sample_family.txt)
target_compile_definitions(lineacle-build-sample PRIVATE
  LINEACLE_INSTALLED_SAMPLE="${LINEACLE_INSTALLED_SAMPLE}")
install(FILES examples/sample_family.txt examples/family.ged
        DESTINATION ${LINEACLE_DATA_DIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages: every doc/man/NAME.SECTION.scd becomes the roff page
# NAME.SECTION, compressed as Debian keeps them, installed in man/manSECTION.
find_program(LINEACLE_SCDOC scdoc REQUIRED)
file(GLOB LINEACLE_MAN_SOURCES CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/doc/man/*.scd)
set(LINEACLE_MAN_PAGES)
foreach(source IN LISTS LINEACLE_MAN_SOURCES)
  get_filename_component(page ${source} NAME_WLE)
  string(REGEX REPLACE "^.*\\.([0-9])$" "\\1" section ${page})
  set(roff ${PROJECT_BINARY_DIR}/man/${page})
  set(output ${roff}.gz)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${LINEACLE_SCDOC} ${source}
            ${roff}
    COMMAND gzip -9nf ${roff}
    DEPENDS ${source}
    COMMENT "Manual page ${page}"
    VERBATIM)
  list(APPEND LINEACLE_MAN_PAGES ${output})
  install(FILES ${output} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
add_custom_target(man_pages ALL DEPENDS ${LINEACLE_MAN_PAGES})

# The Debian package of the same files.
include(${CMAKE_CURRENT_LIST_DIR}/debian_package.cmake)
