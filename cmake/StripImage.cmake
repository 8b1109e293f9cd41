# Splits a linked program into the stripped program and its symbols, <program>.debug, named in the
# program with a checksum of them; then pads the program as Authenticode pads it, so that removing a
# signature gives back its bytes (pad_image.py).
# -DIMAGE=<program> -DOBJCOPY=<objcopy> -DPAD_SCRIPT=<pad_image.py>
#
# objcopy writes into the header of both files the time of SOURCE_DATE_EPOCH, or else the time of
# the build: here always none, as the linker writes none (cmake/Reproducible.cmake), so that a
# program is the same whatever the environment of the build that made it (a tree built by the tests
# and then packaged included).
set(ENV{SOURCE_DATE_EPOCH} 0)
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${IMAGE} ${IMAGE}.debug COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --strip-all --add-gnu-debuglink=${IMAGE}.debug ${IMAGE}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND /usr/bin/python3 ${PAD_SCRIPT} ${IMAGE} COMMAND_ERROR_IS_FATAL ANY)
