# The palette formats and the palette sheet of tintmill-cli: readers and writers of outside
# palette files, and the PNG renderer.
add_library(tintmill_cli_formats
  act_palette.cpp
  base_source.cpp
  input_file.cpp
  gimp_palette.cpp
  jasc_palette.cpp
  lump_palette.cpp
  palette_file.cpp
  palette_read.cpp
  png_encode.cpp
  png_palette.cpp
  raster.cpp
  sheet.cpp
  text_lines.cpp
  wad_palette.cpp)
target_include_directories(tintmill_cli_formats PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tintmill_cli_formats PUBLIC tintmill_workspace tintmill_files tintmill_fonts PRIVATE PNG::PNG)
