# vocalert_folder_library(<target> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# One library per folder, made of the folder's own sources. A folder whose sources have
# not been written yet gives an interface library that still carries its dependencies.
function(vocalert_folder_library target)
  cmake_parse_arguments(arg "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_link_libraries(${target} PUBLIC vocalert_options ${arg_DEPS}
      PRIVATE vocalert_own_code ${arg_PRIVATE_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE vocalert_options ${arg_DEPS})
  endif()
endfunction()

# vocalert_test_folder(<name> [CORE] LIBS <targets>... [LABELS <labels>...] [ENV <k=v>...]
#                      [FIXTURES <fixtures>...] [RESOURCE_LOCK <resources>...])
# One GoogleTest executable per test folder, made of its *_test.cpp files and the shared
# test main; each test case becomes a CTest test. CORE: the tests need no window system
# and run on a QCoreApplication (the core's main), else on a QApplication.
function(vocalert_test_folder name)
  cmake_parse_arguments(arg "CORE" "" "LIBS;LABELS;ENV;FIXTURES;RESOURCE_LOCK" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  if(arg_CORE)
    set(support vocalert_core_test_support)
  else()
    set(support vocalert_test_support)
  endif()
  target_link_libraries(${name} PRIVATE ${support} ${arg_LIBS} GTest::gtest GTest::gmock)
  # ENVIRONMENT is itself a list: its semicolons must survive being passed on. The list
  # goes through gtest_discover_tests, the script it writes and that script's own
  # expansions, each of which takes one level of escaping off; with fewer backslashes
  # only the first variable arrived. It is handed over quoted, in no list of its own,
  # which would take off one more.
  string(REPLACE ";" "\\\\\\\\\\\\\\\;" env "QT_QPA_PLATFORM=offscreen;${arg_ENV}")
  set(more)
  if(arg_FIXTURES)
    list(APPEND more FIXTURES_REQUIRED "${arg_FIXTURES}")
  endif()
  if(arg_RESOURCE_LOCK)
    list(APPEND more RESOURCE_LOCK "${arg_RESOURCE_LOCK}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${env}" LABELS "${arg_LABELS}" ${more})
endfunction()
