# <build>/generated/resources/version.h carries the project version to the sources and the version
# resource; <build>/version.txt to the scripts that name the zip and the setup program.
set(KARAOKE_COPYRIGHT "Copyright (C) 2026 the vis_karaoke developers")
configure_file(${CMAKE_SOURCE_DIR}/resources/version.h.in ${generated_dir}/resources/version.h @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version.txt CONTENT "${PROJECT_VERSION}\n")
# The same for the setup program's script (dist/installer.nsi includes it).
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/version.nsh
     CONTENT "!define VERSION \"${PROJECT_VERSION}\"\n!define COPYRIGHT \"${KARAOKE_COPYRIGHT}\"\n")
