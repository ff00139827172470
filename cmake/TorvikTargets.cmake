# torvik_area(<name> SOURCES ... LINKS ...): one static library per area of the program.
function(torvik_area name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(torvik_${name} STATIC ${A_SOURCES})
  target_include_directories(torvik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(torvik_${name} PUBLIC torvik_qt ${A_LINKS})
  target_compile_options(torvik_${name} PRIVATE -Wall -Wextra)
  target_precompile_headers(torvik_${name} REUSE_FROM torvik_pch)
endfunction()
