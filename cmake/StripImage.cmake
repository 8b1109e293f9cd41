# Splits a linked program into the stripped program and its symbols, <program>.debug, named in the
# program with a checksum of them; then pads the program as Authenticode pads it, so that removing a
# signature gives back its bytes (pad_image.py).
# -DIMAGE=<program> -DOBJCOPY=<objcopy> -DPAD_SCRIPT=<pad_image.py>
#
# objcopy writes a time into the header of both files: SOURCE_DATE_EPOCH's (scripts/package sets the
# commit's), or none, as the linker does (cmake/Reproducible.cmake); never the time of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} 0)
endif()
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${IMAGE} ${IMAGE}.debug COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${IMAGE}.debug ${IMAGE}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND /usr/bin/python3 ${PAD_SCRIPT} ${IMAGE} COMMAND_ERROR_IS_FATAL ANY)
