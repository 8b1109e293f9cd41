# What goes into the release archive (scripts/release/archive.py, which adds SHA256SUMS):
# ZtGnImcon.exe, its console companion ZtGnImcon.com, ZtError.dll and LEAME.txt, the administrators'
# guide, installed into an empty folder.
# Never the stand-in engine: beside the executable it would be found before the workstation's own.

# The guide is kept as UTF-8 text with LF line ends; the archive carries it with a byte-order mark
# and CR LF line ends, so that Notepad on every supported Windows shows its accents.
set(ZT_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/docs/LEAME.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZT_GUIDE_SOURCE})
file(READ ${ZT_GUIDE_SOURCE} ZT_GUIDE)
string(CONFIGURE "${ZT_GUIDE}" ZT_GUIDE @ONLY)
string(REPLACE "\n" "\r\n" ZT_GUIDE "${ZT_GUIDE}")
string(ASCII 239 187 191 ZT_UTF8_BOM)
file(WRITE ${CMAKE_BINARY_DIR}/package/LEAME.txt "${ZT_UTF8_BOM}${ZT_GUIDE}")

install(TARGETS ZtGnImcon ZtGnImcon_com RUNTIME DESTINATION .)
install(TARGETS zt_error_display LIBRARY DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/package/LEAME.txt DESTINATION .)

# The archive is named after the version.
file(WRITE ${CMAKE_BINARY_DIR}/package/archive-name "ZtGnImcon-${ZT_FILE_VERSION}")
