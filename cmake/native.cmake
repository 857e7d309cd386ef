# Native build of the portable core: unit tests under ASan/UBSan, libFuzzer targets.
enable_testing()
set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
set(warn -Wall -Wextra -Werror -Wno-unused-parameter)

add_library(core STATIC ${core_sources})
target_include_directories(core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(core PRIVATE ${sanitize} ${warn} -g)
target_link_options(core INTERFACE ${sanitize})
use_texts(core)
target_compile_options(core PUBLIC ${sanitize})
# The picture decoder uses the system's libjpeg (libjpeg62-turbo-dev).
find_package(JPEG REQUIRED)
target_link_libraries(core PUBLIC JPEG::JPEG)

add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE ${sanitize})
target_compile_options(gtest_main PRIVATE ${sanitize})

add_executable(core_tests ${unit_test_sources})
# The test files are compiled a batch at a time: the test framework's headers dominate their
# build, and each batch reads them once.
set_target_properties(core_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
target_compile_definitions(core_tests PRIVATE TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
target_compile_options(core_tests PRIVATE ${warn} -g)
target_link_libraries(core_tests PRIVATE core gtest_main gtest)
use_texts(core_tests)
add_test(NAME core_tests COMMAND core_tests)
add_test(NAME texts_tools COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/texts_tools_test.py)

# The layer order of docs/architecture.md: no include goes up it, no units include each other in a
# circle.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME include_layers COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
# Every variable that can change is named in the ownership table of docs/architecture.md.
add_test(NAME state_ownership COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_state.py ${CMAKE_SOURCE_DIR})
add_test(NAME state_ownership_check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/check_state_test.py)
# The user's guide names every key of the key rules and every option of the settings dialogs.
add_test(NAME user_guide COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/guide_test.py)

# Each tests/fuzz/NAME_fuzz.cpp is a libFuzzer target over the core, built with its own
# coverage-instrumented copy of the core. The test run gives each two short runs with a fixed seed,
# each over a fresh copy of its seeds (tests/fuzz/fuzz_run.sh): many runs over the small committed
# seeds in tests/fuzz/NAME/ (regression inputs live there too), and a few over those, the large
# generated ones, whose runs cost milliseconds each, and the corpus the longer runs of
# tools/fuzz.sh keep in tests/fuzz/corpus/NAME/.
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
if(fuzz_sources)
  set(fuzzflags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -g)
  add_library(core_fuzz STATIC ${core_sources})
  target_include_directories(core_fuzz PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(core_fuzz PRIVATE ${fuzzflags})
  use_texts(core_fuzz)
  target_link_libraries(core_fuzz PUBLIC JPEG::JPEG)
  foreach(src ${fuzz_sources})
    get_filename_component(name ${src} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" seeds ${name})
    add_executable(${name} ${src})
    target_compile_options(${name} PRIVATE ${fuzzflags})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE core_fuzz)
    use_texts(${name})
    set(run ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_run.sh $<TARGET_FILE:${name}> ${seeds})
    add_test(NAME ${name} COMMAND bash ${run} ${CMAKE_BINARY_DIR}/fuzz-run/${seeds} committed -runs=20000 -seed=1)
    add_test(NAME ${name}_large COMMAND bash ${run} ${CMAKE_BINARY_DIR}/fuzz-run/${seeds}_large all -runs=500 -seed=1)
  endforeach()
endif()
