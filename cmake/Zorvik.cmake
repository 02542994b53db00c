# Shared build helpers.
#
# zorvik_module(NAME <target> [DEPENDS <libs...>])
#   One static library per top-level folder.  Sources are every .cpp/.h/.ui
#   below the folder (CONFIGURE_DEPENDS picks up new files at build time), so
#   adding a class needs no edit here.  main.cpp files are left out: the
#   executables compile their own entry points.
#
# zorvik_tests(<folder> [LIBS <libs...>])
#   One Qt Test executable per tests/<folder>.  Every tst_*.cpp in it holds one
#   test class registered with ZORVIK_TEST(); each class becomes its own CTest
#   entry "<folder>.<Class>" so failures are reported by class.

set(ZORVIK_MODULES "" CACHE INTERNAL "")

# Sources compiled in groups (a unity build): a group loads the precompiled
# header and parses the headers it shares once instead of once per source.
# scripts/unitygroups.py puts sources together only where no name one keeps
# to itself is seen by another; the others compile alone.  The test
# "build.UnityGroups" says when an edit has made a group unsafe (configure
# again).  ZORVIK_UNITY=OFF compiles every source alone.
option(ZORVIK_UNITY "Compile sources in groups that cannot clash" ON)
find_package(Python3 COMPONENTS Interpreter)
if(ZORVIK_UNITY AND NOT Python3_Interpreter_FOUND)
  message(STATUS "python3 not found: every source compiles alone")
  set(ZORVIK_UNITY OFF)
endif()
set(ZORVIK_UNITY_GROUP_FILES "" CACHE INTERNAL "")
set_property(GLOBAL PROPERTY ZORVIK_UNITY_TARGETS "")

# zorvik_unity(<target> <sources...>): compile <target>'s sources in groups.
# The groups of every target are made at once, at the end of the configure
# (zorvik_unity_apply), in one run of the script.
function(zorvik_unity target)
  if(ZORVIK_UNITY)
    set_property(GLOBAL APPEND PROPERTY ZORVIK_UNITY_TARGETS ${target})
    set_property(GLOBAL PROPERTY ZORVIK_UNITY_SOURCES_${target} ${ARGN})
  endif()
endfunction()

# Writes each target's groups to unity/<target>.txt in the build folder
# ("<group> <source>" lines) and compiles the target in them.
function(zorvik_unity_apply)
  get_property(_targets GLOBAL PROPERTY ZORVIK_UNITY_TARGETS)
  if(NOT ZORVIK_UNITY OR NOT _targets)
    return()
  endif()
  set(_dir "${CMAKE_BINARY_DIR}/unity")
  file(MAKE_DIRECTORY "${_dir}")
  set(_list "")
  foreach(t ${_targets})
    get_property(_srcs GLOBAL PROPERTY ZORVIK_UNITY_SOURCES_${t})
    foreach(f ${_srcs})
      string(APPEND _list "${t} ${f}\n")
    endforeach()
  endforeach()
  file(WRITE "${_dir}/sources.txt" "${_list}")
  execute_process(
      COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/unitygroups.py"
              plan --sources "${_dir}/sources.txt" --size 8 --outdir "${_dir}"
              --cache "${_dir}/scans.cache"
      RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "grouping the sources for compiling failed")
  endif()
  set(_files "")
  foreach(t ${_targets})
    set(_file "${_dir}/${t}.txt")
    list(APPEND _files "${_file}")
    file(STRINGS "${_file}" _lines)
    if(NOT _lines)
      continue()
    endif()
    set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A class of a source's own may hold a type of its anonymous namespace;
    # the compiler takes every source after the first in a group for a
    # header and warns of it (g++ only: clang has no such warning, and
    # warns of the unknown option instead).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
    endif()
    foreach(l ${_lines})
      string(REGEX REPLACE " .*" "" _group "${l}")
      string(REGEX REPLACE "^[^ ]* " "" _src "${l}")
      set_source_files_properties("${_src}" TARGET_DIRECTORY ${t} PROPERTIES UNITY_GROUP "${_group}")
    endforeach()
  endforeach()
  set(ZORVIK_UNITY_GROUP_FILES "${_files}" CACHE INTERNAL "")
endfunction()

# One precompiled header for all targets.  The PCH lives on a tiny object
# library that every target reuses, so it is compiled once per build.
add_library(zorvik_pch OBJECT "${CMAKE_SOURCE_DIR}/cmake/pch.cpp")
target_link_libraries(zorvik_pch PUBLIC Qt6::Widgets Qt6::Sql Qt6::Network)
target_precompile_headers(zorvik_pch PUBLIC "${CMAKE_SOURCE_DIR}/cmake/pch.h")
set_target_properties(zorvik_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)

# Under the address and undefined-behaviour sanitizers the test code itself
# is compiled without their checks (the executables still link the runtime
# and the code under test is checked as built).  The thread sanitizer keeps
# them: it must see the tests' own synchronisation.
set(ZORVIK_TEST_CODE_FLAGS "")
if(ZORVIK_SANITIZE AND NOT ZORVIK_SANITIZE MATCHES "thread")
  set(ZORVIK_TEST_CODE_FLAGS -fno-sanitize=all)
endif()

# Test code built that way is the same object code as the plain build's: an
# address-sanitizer build given the plain build's folder here links the test
# objects compiled there instead of compiling them again (`make test` does;
# the plain build must be current first).  The tests ask the running process,
# not the compiler, whether they run under a sanitizer (tests/common/sanitized.h).
# The libraries' moc and uic output does not depend on the sanitizers either
# (the same definitions, the same compiler predefinitions): that build
# compiles the plain build's, with its checks, instead of generating it again.
set(ZORVIK_PLAIN_BUILD "" CACHE PATH "Plain build whose test objects and generated library code an address-sanitizer build reuses")
if(ZORVIK_PLAIN_BUILD AND NOT ZORVIK_TEST_CODE_FLAGS)
  message(FATAL_ERROR "ZORVIK_PLAIN_BUILD is for the address-sanitizer build only")
endif()

# The test executables have a precompiled header of their own, with Qt Test
# and the widgets tests reach.  Qt Test's targets define the folder of each
# test (for QFINDTESTDATA), which would make the header unusable by all but
# one folder: every test gets the tests' root folders instead, and
# QFINDTESTDATA still looks beside the test's source first.  Test code only
# drives the libraries, which are built as the program is: it is compiled
# without optimisation, in little more than half the time.
if(BUILD_TESTING AND NOT ZORVIK_PLAIN_BUILD)
  set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS
      "QT_TESTLIB_LIB;QT_TESTCASE_BUILDDIR=\"${CMAKE_BINARY_DIR}/tests\";QT_TESTCASE_SOURCEDIR=\"${CMAKE_SOURCE_DIR}/tests\"")
  add_library(zorvik_test_pch OBJECT "${CMAKE_SOURCE_DIR}/cmake/pch.cpp")
  target_link_libraries(zorvik_test_pch PUBLIC Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Test)
  target_compile_options(zorvik_test_pch PRIVATE -O0 ${ZORVIK_TEST_CODE_FLAGS})
  target_precompile_headers(zorvik_test_pch PUBLIC "${CMAKE_SOURCE_DIR}/cmake/testpch.h")
  set_target_properties(zorvik_test_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  # The entry point every test executable shares, compiled once.
  add_library(zorvik_testmain OBJECT "${CMAKE_SOURCE_DIR}/tests/common/testmain.cpp")
  target_link_libraries(zorvik_testmain PRIVATE Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Test)
  target_compile_options(zorvik_testmain PRIVATE -O0 ${ZORVIK_TEST_CODE_FLAGS})
  target_precompile_headers(zorvik_testmain REUSE_FROM zorvik_test_pch)
  set_target_properties(zorvik_testmain PROPERTIES AUTOMOC OFF AUTOUIC OFF)
endif()

function(zorvik_module target)
  cmake_parse_arguments(ZM "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.h"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.ui"
       "${CMAKE_CURRENT_SOURCE_DIR}/*.qrc")
  list(FILTER _src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${target} STATIC ${_src})
  zorvik_unity(${target} ${_src})
  set(_autogen "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen")
  if(ZORVIK_PLAIN_BUILD)
    file(RELATIVE_PATH _rel "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    set(_autogen "${ZORVIK_PLAIN_BUILD}/${_rel}/${target}_autogen")
    set_source_files_properties("${_autogen}/mocs_compilation.cpp" PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE "${_autogen}/mocs_compilation.cpp")
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
  endif()
  # The generated form headers are public too: a class that derives from its
  # form class (Ui_X) names ui_x.h in its own header.
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}"
      "${_autogen}/include")
  target_link_libraries(${target} PUBLIC
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::Network Qt6::Multimedia
      PkgConfig::TINYXML PkgConfig::JSONCPP PkgConfig::QRENCODE
      KestrinClient ${ZM_DEPENDS})
  target_precompile_headers(${target} REUSE_FROM zorvik_pch)
  # .ui files anywhere below the folder are found by uic.
  set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${CMAKE_CURRENT_SOURCE_DIR}")
  set(ZORVIK_MODULES ${ZORVIK_MODULES} ${target} CACHE INTERNAL "")
endfunction()

# Links every subsystem library.  They call each other in both directions
# (the page manager makes every subsystem's pages), so the linker rescans them
# as one group.
function(zorvik_link_modules target)
  string(REPLACE ";" "," _mods "${ZORVIK_MODULES}")
  target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${_mods}>" Qt6::Widgets)
endfunction()

find_program(ZORVIK_XVFB_RUN xvfb-run)

function(zorvik_tests folder)
  cmake_parse_arguments(ZT "" "" "LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(exe tst_${folder})
  string(REPLACE "-" "_" exe "${exe}")
  if(ZORVIK_PLAIN_BUILD)
    # The objects where the plain build put them: the folder's sources, their
    # meta-object code and the shared entry point.
    file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set(_objdir "${ZORVIK_PLAIN_BUILD}/${_rel}/CMakeFiles/${exe}.dir")
    set(_objs "${_objdir}/${exe}_autogen/mocs_compilation.cpp.o"
              "${ZORVIK_PLAIN_BUILD}/CMakeFiles/zorvik_testmain.dir/tests/common/testmain.cpp.o")
    # Sources the plain build compiled in groups are in its group objects.
    set(_grouped "")
    set(_groupfile "${ZORVIK_PLAIN_BUILD}/unity/${exe}.txt")
    if(EXISTS "${_groupfile}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_groupfile}")
      file(STRINGS "${_groupfile}" _lines)
      foreach(l ${_lines})
        string(REGEX REPLACE " .*" "" _group "${l}")
        string(REGEX REPLACE "^[^ ]* " "" _member "${l}")
        list(APPEND _grouped "${_member}")
        list(APPEND _objs "${_objdir}/Unity/unity_${_group}_cxx.cxx.o")
      endforeach()
      list(REMOVE_DUPLICATES _objs)
    endif()
    foreach(f ${_src})
      if(f MATCHES "\\.cpp$" AND NOT f IN_LIST _grouped)
        get_filename_component(_name "${f}" NAME)
        list(APPEND _objs "${_objdir}/${_name}.o")
      endif()
    endforeach()
    set_source_files_properties(${_objs} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    add_executable(${exe} ${_objs})
    set_target_properties(${exe} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF LINKER_LANGUAGE CXX)
  else()
    add_executable(${exe} ${_src} $<TARGET_OBJECTS:zorvik_testmain>
                   "${CMAKE_SOURCE_DIR}/tests/common/testregistry.h")
    zorvik_unity(${exe} ${_src})
    target_include_directories(${exe} PRIVATE "${CMAKE_SOURCE_DIR}/tests/common")
    target_compile_options(${exe} PRIVATE -O0 ${ZORVIK_TEST_CODE_FLAGS})
    target_precompile_headers(${exe} REUSE_FROM zorvik_test_pch)
  endif()
  if(ZT_LIBS STREQUAL "ALL")
    zorvik_link_modules(${exe})
    target_link_libraries(${exe} PRIVATE Qt6::Test)
  else()
    target_link_libraries(${exe} PRIVATE Qt6::Test ${ZT_LIBS})
  endif()
  # Same Qt modules as the tests' precompiled header, so it applies.
  target_link_libraries(${exe} PRIVATE Qt6::Widgets Qt6::Sql Qt6::Network)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${ZORVIK_BIN_DIR}")
  # Tests read the program folder's skins, sounds and the simulator's
  # catalogue: a test built alone finds them current.
  add_dependencies(${exe} zorvik_resources)
  # A class's time limit, a guard against a test that never ends: the
  # sanitizers make every step several times slower than the plain build
  # does, and a machine busy with a second build slows it as much again.
  # Qt Test's own limit per function follows it.
  set(_timeout 300)
  if(ZORVIK_SANITIZE)
    set(_timeout 900)
  endif()
  math(EXPR _function_timeout "${_timeout} * 1000")
  # One CTest entry per test class: scan the sources for ZORVIK_TEST(Class).
  foreach(f ${_src})
    file(STRINGS "${f}" _lines REGEX "^ZORVIK_TEST\\(")
    foreach(l ${_lines})
      string(REGEX REPLACE "^ZORVIK_TEST\\(([A-Za-z0-9_]+)\\).*" "\\1" cls "${l}")
      add_test(NAME ${folder}.${cls} COMMAND ${exe} --class ${cls}
               WORKING_DIRECTORY "${ZORVIK_BIN_DIR}")
      set_tests_properties(${folder}.${cls} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORVIK_TESTING=1;QT_LOGGING_RULES=*.debug=false;MALLOC_PERTURB_=165;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;QTEST_FUNCTION_TIMEOUT=${_function_timeout}"
          TIMEOUT ${_timeout})
    endforeach()
    # Classes that look at a real window system: each under a virtual X
    # server of its own.
    file(STRINGS "${f}" _lines REGEX "^ZORVIK_XTEST\\(")
    foreach(l ${_lines})
      string(REGEX REPLACE "^ZORVIK_XTEST\\(([A-Za-z0-9_]+)\\).*" "\\1" cls "${l}")
      if(NOT ZORVIK_XVFB_RUN)
        message(FATAL_ERROR "xvfb-run is needed for ${cls}: run scripts/install-deps.sh")
      endif()
      add_test(NAME ${folder}.${cls}
               COMMAND ${ZORVIK_XVFB_RUN} -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${exe}> --class ${cls}
               WORKING_DIRECTORY "${ZORVIK_BIN_DIR}")
      # Grabs go through the X connection, not shared memory: a shared
      # segment the machine refuses breaks the connection.
      set_tests_properties(${folder}.${cls} PROPERTIES
          ENVIRONMENT "QT_QPA_PLATFORM=xcb;QT_XCB_NO_MITSHM=1;ZORVIK_TESTING=1;QT_LOGGING_RULES=*.debug=false;MALLOC_PERTURB_=165;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;QTEST_FUNCTION_TIMEOUT=${_function_timeout}"
          LABELS "x11"
          TIMEOUT ${_timeout})
    endforeach()
  endforeach()
endfunction()
