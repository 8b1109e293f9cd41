# The same sources give the same bytes, wherever the tree is and whenever it is built: the folders of
# the sources and of the build are written into no program (file names in debugging information and
# in __FILE__ become relative), and the linker writes no time into the PE header (nor does objcopy,
# which strips the shipped programs: StripImage.cmake). The archive's time comes from the commit
# (scripts/package).
add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
    # Given last, so that it is tried first: the build folder may lie inside the source folder.
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/>")
add_link_options(LINKER:--no-insert-timestamp)
