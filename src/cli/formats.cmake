# The palette inputs and outputs of tintmill-cli: base palettes read from the files the
# options name, palette files written for image editors, and the palette sheet.
add_library(tintmill_cli_formats
  base_source.cpp
  input_file.cpp
  palette_file.cpp
  png_encode.cpp
  raster.cpp
  sheet.cpp)
target_include_directories(tintmill_cli_formats PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tintmill_cli_formats PUBLIC tintmill_workspace tintmill_formats tintmill_files tintmill_fonts PRIVATE PNG::PNG)
