# The palette inputs and outputs of tintmill-cli, apart from its options: base palettes read
# from the files the options name, palette files written for image editors, and the palette
# sheet. The formats themselves are formats/'s codecs.
add_library(tintmill_cli_palettes
  base_source.cpp
  input_file.cpp
  output_name.cpp
  palette_file.cpp
  raster.cpp
  sheet.cpp)
target_include_directories(tintmill_cli_palettes PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tintmill_cli_palettes PUBLIC tintmill_workspace tintmill_formats tintmill_files tintmill_fonts)
