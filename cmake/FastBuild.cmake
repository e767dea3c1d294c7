# Build speed (docs/building.md): every C++ target of the tree compiles its sources in batches
# (unity build) on top of one of two shared precompiled headers, so the third-party headers that
# every file reads (JSON, fmt, glm, the standard library; GoogleTest for the tests) are parsed once
# per build instead of once per file.
#
# Included twice by the root CMakeLists.txt: before the first target (STICKRUN_FAST_BUILD_STAGE
# "start": unity builds become the default of every target created afterwards) and after the last
# one ("finish": every target of the tree reuses the precompiled header that fits it). A folder's
# CMakeLists.txt therefore needs nothing of its own; a new source file simply joins its target's
# batches. Two files of one target that define the same name in an anonymous namespace clash in a
# batch: give the names what they stand for (docs/building.md).

if(STICKRUN_FAST_BUILD_STAGE STREQUAL "start")
  option(STICKRUN_UNITY "Compile each target's sources in batches (unity build)" ON)
  option(STICKRUN_PCH "Precompile the third-party headers once for every target" ON)
  set(STICKRUN_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")
  if(STICKRUN_UNITY)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${STICKRUN_UNITY_BATCH})
    # A batch includes its sources, so GCC takes a test fixture in an anonymous namespace for one
    # declared in a header and warns about the test classes deriving from it. Batches also inline
    # differently: GCC 12 then reports plain string assignments and `"text" + std::string` at -O3
    # as overflowing copies inside its own string header (label->text = "0" in one batch), the
    # family of false positives -Wrestrict is off for in CMakeLists.txt. The asan preset builds
    # file by file with both checks on.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      add_compile_options(-Wno-subobject-linkage -Wno-stringop-overflow -Wno-array-bounds)
    endif()
  endif()
  return()
endif()

if(NOT STICKRUN_PCH)
  return()
endif()

# The headers of the libraries (and of the standard library) that most files include.
set(STICKRUN_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <fstream> <functional> <map> <memory> <optional>
  <set> <stdexcept> <string> <string_view> <typeindex> <unordered_map> <utility> <vector>
  <fmt/format.h> <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Two carriers of the precompiled headers: one for libraries and programs, one with GoogleTest for
# the test binaries. Their compile flags are those of every other target (the global options, fmt's
# definitions); GCC refuses a header built with other definitions (-Winvalid-pch, an error under
# -Werror), so a mismatch shows at build time instead of silently costing the time again.
file(WRITE ${CMAKE_BINARY_DIR}/stickrun_pch.cpp "// Carrier of a shared precompiled header.\n")
add_library(stickrun_pch STATIC ${CMAKE_BINARY_DIR}/stickrun_pch.cpp)
target_link_libraries(stickrun_pch PRIVATE fmt::fmt nlohmann_json::nlohmann_json)
target_precompile_headers(stickrun_pch PRIVATE ${STICKRUN_PCH_HEADERS})
add_library(stickrun_pch_test STATIC ${CMAKE_BINARY_DIR}/stickrun_pch.cpp)
target_link_libraries(stickrun_pch_test PRIVATE fmt::fmt nlohmann_json::nlohmann_json GTest::gtest)
target_precompile_headers(stickrun_pch_test PRIVATE ${STICKRUN_PCH_HEADERS} <gtest/gtest.h>)
target_compile_options(stickrun_pch_test PRIVATE $<$<CONFIG:Release>:-O0>) # as stickrun_test() compiles
set_target_properties(stickrun_pch stickrun_pch_test PROPERTIES UNITY_BUILD OFF)

# stickrun_targets_in(DIR OUT): every target defined in DIR and the folders below it.
function(stickrun_targets_in dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    stickrun_targets_in(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The command line is read once per launch: its parser (CLI11, header-only, only app/Options.cpp
# includes it) is a third of the app's compile time at -O3 and needs no more than -O1. It compiles on
# its own, outside the app's batch.
if(EXISTS ${CMAKE_SOURCE_DIR}/app/Options.cpp)
  set_source_files_properties(${CMAKE_SOURCE_DIR}/app/Options.cpp DIRECTORY ${CMAKE_SOURCE_DIR}/app
                              PROPERTIES COMPILE_OPTIONS $<$<CONFIG:Release>:-O1> SKIP_UNITY_BUILD_INCLUSION ON)
endif()

include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld STICKRUN_LLD)

stickrun_targets_in(${CMAKE_SOURCE_DIR} STICKRUN_ALL_TARGETS)
foreach(target ${STICKRUN_ALL_TARGETS})
  if(target MATCHES "^stickrun_pch")
    continue()
  endif()
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    continue()
  endif()
  # Position-independent objects (the window module's) cannot use the executables' header.
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  if(pic)
    continue()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|cc|cxx)$")
  if(NOT sources)
    continue()
  endif()
  # fmt's definitions are part of the precompiled header; every user takes them.
  target_link_libraries(${target} PRIVATE fmt::fmt)
  get_target_property(links ${target} LINK_LIBRARIES)
  if("GTest::gtest" IN_LIST links)
    target_precompile_headers(${target} REUSE_FROM stickrun_pch_test)
    # Test binaries link with lld when there is one (a second instead of a tenth of one); the game and
    # the benchmarks keep the default linker.
    if(STICKRUN_LLD)
      target_link_options(${target} PRIVATE -fuse-ld=lld)
    endif()
  else()
    target_precompile_headers(${target} REUSE_FROM stickrun_pch)
  endif()
endforeach()
