# MinGW i686 build: the plug-in DLL, the stand-in host, the console tools, and the core tests as
# a Windows program. Everything links the C and C++ run-times statically, so the DLL imports only
# system DLLs.
# SSE arithmetic for float and double, as in the native build: the x87 unit's wider registers
# would round the picture scaling's single-precision steps differently.
set(fpflags -msse2 -mfpmath=sse)
set(winflags -Wall -Wextra -Werror -Wno-unused-parameter -Wno-cast-function-type
    -fexec-charset=CP932 -finput-charset=UTF-8 ${fpflags})
set(winlink -static -static-libgcc -static-libstdc++)
set(JPEG_PREFIX ${CMAKE_SOURCE_DIR}/.deps/jpeg-mingw CACHE PATH "libjpeg built for MinGW")

add_library(core STATIC ${core_sources})
target_include_directories(core PUBLIC ${CMAKE_SOURCE_DIR} ${JPEG_PREFIX}/include)
target_compile_options(core PRIVATE ${winflags})
use_texts(core)
target_link_libraries(core PUBLIC ${JPEG_PREFIX}/lib/libjpeg.a)

add_library(win32layer STATIC ${win32_sources})
target_include_directories(win32layer PUBLIC ${CMAKE_SOURCE_DIR} ${JPEG_PREFIX}/include)
target_compile_options(win32layer PRIVATE ${winflags})
use_texts(win32layer)
target_compile_definitions(win32layer PUBLIC WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501)
target_link_libraries(win32layer PUBLIC core
                      ddraw dxguid gdi32 user32 comctl32 comdlg32 shell32 kernel32)

# windres reports no dependencies: the resource script is rebuilt when anything it includes changes.
file(GLOB resource_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
set_source_files_properties(resources/karaoke.rc PROPERTIES OBJECT_DEPENDS "${resource_inputs}")
add_library(vis_karaoke SHARED plugin/exports.def resources/karaoke.rc)
set_target_properties(vis_karaoke PROPERTIES PREFIX "" OUTPUT_NAME vis_karaoke)
target_link_libraries(vis_karaoke PRIVATE -Wl,--whole-archive win32layer -Wl,--no-whole-archive)
target_link_options(vis_karaoke PRIVATE ${winlink} -s -Wl,--enable-stdcall-fixup -Wl,--kill-at)
use_texts(vis_karaoke)

file(GLOB standin_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/standin/*.cpp)
# The benchmark build of the plug-in: the same code with its heap allocations counted
# (bench/allocation_count.cpp) and the parts of a frame exported to be timed alone
# (bench/frame_parts.cpp), and the wall time of a frame's steps (bench/frame_steps.cpp, over the
# linker's --wrap of the functions it times); never shipped. The benchmark targets are built by tools/bench.sh, not by
# default.
add_library(vis_karaoke_bench SHARED EXCLUDE_FROM_ALL bench/allocation_count.cpp bench/frame_parts.cpp
            bench/frame_steps.cpp resources/karaoke.rc)
set_target_properties(vis_karaoke_bench PROPERTIES PREFIX "" OUTPUT_NAME vis_karaoke_bench)
target_compile_options(vis_karaoke_bench PRIVATE ${winflags})
target_link_libraries(vis_karaoke_bench PRIVATE -Wl,--whole-archive win32layer -Wl,--no-whole-archive)
target_link_options(vis_karaoke_bench PRIVATE ${winlink} -Wl,--enable-stdcall-fixup
                    -Wl,--wrap=malloc -Wl,--wrap=calloc -Wl,--wrap=realloc
                    -Wl,--wrap=_Z15readFrameEventsP9VisModule18PositionCorrection
                    -Wl,--wrap=_Z14loadSongLyricsP9VisModulei10ReaderMode
                    -Wl,--wrap=_Z18loadPlayerPicturesP9VisModule -Wl,--wrap=_Z18stepAnimationFramej
                    -Wl,--wrap=_Z17drawLineTextCallsP5HDC__PKiPKciRK11LineColoursii
                    -Wl,--wrap=_Z17prepareLinesAheadv
                    -Wl,--wrap=_Z15measureSlotLineR8LineSlotRK9LyricLinePFiPvPKciES4_
                    -Wl,--wrap=_Z15drawInfoOverlayP18IDirectDrawSurfaceji
                    -Wl,--wrap=_Z11blitClippedP18IDirectDrawSurfaceiiS0_iiiim
                    -Wl,--wrap=_Z15fillSurfaceRectP18IDirectDrawSurfaceiiiim)
use_texts(vis_karaoke_bench)

add_executable(karaoke_host ${standin_sources})
target_compile_options(karaoke_host PRIVATE ${winflags})
target_include_directories(karaoke_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(karaoke_host PRIVATE ddraw gdi32 user32 comctl32 comdlg32)
use_texts(karaoke_host)
target_link_options(karaoke_host PRIVATE ${winlink} -mconsole)

# The lyrics tools read and write lyrics files as the plug-in does, and link nothing but the
# settings and lyrics layers: no display, recorder or host state.
set(lyrics_files_sources ${CMAKE_SOURCE_DIR}/lyrics/file_replace_win32.cpp)
foreach(f ${core_sources})
  if(f MATCHES "/(settings|lyrics)/[^/]*\\.cpp$")
    list(APPEND lyrics_files_sources ${f})
  endif()
endforeach()
add_library(lyrics_files STATIC ${lyrics_files_sources})
target_include_directories(lyrics_files PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(lyrics_files PRIVATE ${winflags})
target_compile_definitions(lyrics_files PUBLIC WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0501 WINVER=0x0501)
use_texts(lyrics_files)

file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
foreach(src ${tool_sources})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_compile_options(${name} PRIVATE ${winflags})
  if(name MATCHES "^(lyricsdump|bench_lyrics)$")
    target_link_libraries(${name} PRIVATE lyrics_files)
  else()
    target_link_libraries(${name} PRIVATE win32layer)
  endif()
  use_texts(${name})
  target_link_options(${name} PRIVATE ${winlink} -mconsole)
  if(name MATCHES "^bench_")
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endforeach()

if(unit_test_sources)
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_executable(core_tests ${unit_test_sources})
  # As natively, a batch of files at a time; GCC takes the batch's files for headers and would
  # warn about fixtures in anonymous namespaces.
  set_target_properties(core_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_compile_definitions(core_tests PRIVATE TEST_DATA_DIR="../../tests/data")
  # GoogleTest's assertion macros are if/else statements: "if (c) EXPECT_EQ(...);" is fine.
  target_compile_options(core_tests PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter -Wno-dangling-else
                         -Wno-subobject-linkage ${fpflags})
  target_link_libraries(core_tests PRIVATE core gtest_main gtest)
  target_link_options(core_tests PRIVATE ${winlink})
  use_texts(core_tests)
endif()

# Tests of the Win32 layer itself (GDI regions, files through the Win32 API), run under Wine.
file(GLOB win32_test_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/win32/*_test.cpp)
if(win32_test_sources AND unit_test_sources)
  add_executable(win32_tests ${win32_test_sources})
  set_target_properties(win32_tests PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_compile_options(win32_tests PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter -Wno-dangling-else
                         -Wno-subobject-linkage)
  target_link_libraries(win32_tests PRIVATE win32layer gtest_main gtest)
  target_link_options(win32_tests PRIVATE ${winlink})
  use_texts(win32_tests)
endif()
