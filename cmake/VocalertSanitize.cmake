# VOCALERT_SANITIZE: the sanitizers every target of the build is compiled and linked with,
# tests and third-party code compiled here alike (a sanitizer has to see the whole program).
# Each sanitizer build goes into a folder of its own (scripts/test.sh, CMakePresets.json).
if(NOT VOCALERT_SANITIZE)
  return()
endif()
set(vocalert_sanitize_flags)
foreach(sanitizer IN LISTS VOCALERT_SANITIZE)
  if(NOT sanitizer MATCHES "^(address|undefined)$")
    message(FATAL_ERROR "VOCALERT_SANITIZE: '${sanitizer}' is not one of address, undefined")
  endif()
  list(APPEND vocalert_sanitize_flags -fsanitize=${sanitizer})
endforeach()
# Frame pointers give whole stacks in the reports. Undefined behaviour ends the program at
# the first finding, as a memory error does, so the test that ran into it fails.
list(APPEND vocalert_sanitize_flags -fno-omit-frame-pointer)
if("undefined" IN_LIST VOCALERT_SANITIZE)
  list(APPEND vocalert_sanitize_flags -fno-sanitize-recover=undefined)
endif()
# GCC 12 with AddressSanitizer reports libstdc++'s own std::regex and std::function state as
# maybe used uninitialized where it is not; the ordinary builds keep that warning.
if("address" IN_LIST VOCALERT_SANITIZE)
  add_compile_options(-Wno-maybe-uninitialized)
endif()
add_compile_options(${vocalert_sanitize_flags})
add_link_options(${vocalert_sanitize_flags})
