# How every target is compiled and every program linked, set once here so
# that a new library or program gets the same flags without a line of its
# own.

# Debian's standard hardening: position-independent programs, a read-only
# relocation table bound at start, stack protection and fortified string
# and memory functions (these need the optimiser, and the sanitizers do
# their own checking).
# Position-independent code for executables (-fPIE), in the static libraries
# too: all of them end up in programs, and CMake's -fPIC for libraries would
# keep the compiler from inlining their functions into each other.
add_compile_options(-fPIE -fstack-protector-strong -Wformat
                    -Werror=format-security)
if(NOT LINEACLE_SANITIZE AND NOT LINEACLE_FUZZ)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-pie LINKER:-z,relro LINKER:-z,now)

# Whether TARGET, through everything it links, needs a shared library at run
# time: anything but targets of static libraries, archives and the parts of
# the C library, or a library that declares with LINEACLE_LOADS_LIBRARY that
# it opens one itself when needed.
function(lineacle_needs_shared_library target result)
  set(seen)
  set(pending ${target})
  set(c_library_parts c m dl pthread rt util)
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    get_target_property(loads ${t} LINEACLE_LOADS_LIBRARY)
    if(type MATCHES "SHARED_LIBRARY|MODULE_LIBRARY" OR loads)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported AND type STREQUAL "UNKNOWN_LIBRARY")
      get_target_property(location ${t} LOCATION)
      if(location MATCHES "\\.so")
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(item IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item MATCHES "^::@")
        # CMake's marks around what another folder linked.
        continue()
      elseif(TARGET ${item})
        list(APPEND pending ${item})
      elseif(NOT item MATCHES "\\.a$" AND NOT item IN_LIST c_library_parts)
        # A shared library, or a target this folder cannot see (an imported
        # target of another folder): taken as shared.
        set(${result} TRUE PARENT_SCOPE)
        return()
      endif()
    endforeach()
  endwhile()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

# How the package's PROGRAMS link. Loading and relocating shared libraries
# is most of the start-up time of a short command (a chart from the command
# line takes about as long as the loader's work for libstdc++), so:
# - every program carries its own copy of the C++ run-time (libstdc++ and
#   libgcc), of which it uses a small part;
# - a program that needs no other shared library (the command-line charts,
#   the export, the sample builder) is a static position-independent
#   executable: the kernel maps it and it relocates itself, with no loader
#   and no library to find;
# - the others load the C library and what they draw or convert with.
# Under the sanitizers, whose run-times are shared, programs link as usual.
function(lineacle_link_programs)
  if(LINEACLE_SANITIZE OR LINEACLE_FUZZ)
    return()
  endif()
  foreach(program IN LISTS ARGN)
    if(NOT TARGET ${program})
      continue()
    endif()
    lineacle_needs_shared_library(${program} shared)
    # Last on the line, after the -pie of position-independent code.
    if(shared)
      target_link_libraries(${program} PRIVATE -static-libstdc++ -static-libgcc)
    else()
      target_link_libraries(${program} PRIVATE -static-pie)
    endif()
  endforeach()
endfunction()

# TARGET opens the shared library FILE itself (dlopen) the first time it is
# needed, instead of linking it, so that programs that never need it never
# load it. Its programs stay dynamically linked, and the Debian package
# depends on the library's package as dpkg-shlibdeps would have it.
function(lineacle_loads_library target file)
  set_property(TARGET ${target} PROPERTY LINEACLE_LOADS_LIBRARY TRUE)
  get_filename_component(real ${file} REALPATH)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${real}
                  OUTPUT_VARIABLE headers ERROR_QUIET)
  string(REGEX MATCH "SONAME +([^\n]+)" found "${headers}")
  set(soname ${CMAKE_MATCH_1})
  execute_process(COMMAND dpkg-query -S ${real}
                  OUTPUT_VARIABLE owner ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX REPLACE ":.*" "" owner "${owner}")
  execute_process(COMMAND dpkg-query --control-show ${owner} shlibs
                  OUTPUT_VARIABLE shlibs ERROR_QUIET)
  # libicuuc.so.72 is the line "libicuuc 72 libicu72 (>= 72.1~rc-1~)".
  string(REGEX REPLACE "^(.+)\\.so\\.(.+)$" "\\1 \\2" key "${soname}")
  string(REGEX MATCH "(^|\n)${key} ([^\n]+)" line "${shlibs}")
  if(NOT soname OR NOT line)
    message(WARNING "${file}: no Debian package found for its soname "
                    "'${soname}'; the package will not depend on it")
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY LINEACLE_DEBIAN_DEPENDS
               "${CMAKE_MATCH_2}")
endfunction()
