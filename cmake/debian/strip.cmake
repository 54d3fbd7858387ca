# Run by cpack on the files it is about to package: the programs stripped as
# Debian strips them (symbols not needed to run, the compilers' .comment and
# .note sections), so the package carries no debug symbols.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${CPACK_LINEACLE_STRIP} --remove-section=.comment
            --remove-section=.note --strip-unneeded ${program}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot strip ${program}")
  endif()
endforeach()
