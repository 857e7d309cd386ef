# The text table: resources/texts.def (UTF-8) becomes <build>/generated/resources/texts.h with the
# texts as code page 932 bytes, for both builds. The build also fails on a non-ASCII literal
# anywhere but the table (tools/check_texts.py). use_texts(target) gives a target both.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(generated_dir ${CMAKE_BINARY_DIR}/generated)
set(texts_header ${generated_dir}/resources/texts.h)
add_custom_command(
  OUTPUT ${texts_header}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_texts.py
          ${CMAKE_SOURCE_DIR}/resources/texts.def ${texts_header}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/texts.def ${CMAKE_SOURCE_DIR}/tools/gen_texts.py
  COMMENT "Generating resources/texts.h"
  VERBATIM)

set(checked_folders plugin host settings lyrics display player recorder images skin resources standin tools tests)
set(checked_sources)
foreach(dir ${checked_folders})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND checked_sources ${found})
endforeach()
set(texts_checked ${CMAKE_BINARY_DIR}/texts_checked.stamp)
add_custom_command(
  OUTPUT ${texts_checked}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/check_texts.py ${CMAKE_SOURCE_DIR} ${texts_checked}
  DEPENDS ${checked_sources} ${CMAKE_SOURCE_DIR}/tools/check_texts.py
  COMMENT "Checking that every text is in resources/texts.def"
  VERBATIM)

# The Unicode to code page 932 table of the lyrics readers (UTF-8 and UTF-16 files, ID3v2 titles).
set(cp932_header ${generated_dir}/lyrics/cp932_table.h)
add_custom_command(
  OUTPUT ${cp932_header}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_cp932_table.py ${cp932_header}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_cp932_table.py
  COMMENT "Generating lyrics/cp932_table.h"
  VERBATIM)

add_custom_target(texts DEPENDS ${texts_header} ${texts_checked} ${cp932_header})

function(use_texts target)
  target_include_directories(${target} PRIVATE ${generated_dir})
  add_dependencies(${target} texts)
endfunction()
