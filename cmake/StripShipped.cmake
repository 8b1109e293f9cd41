# The shipped programs go out stripped; their symbols stay in the build, beside each file as
# <file>.debug and linked to it by name, for reading an address that a workstation reports
# (StripImage.cmake, run when the program has been linked).
function(zt_strip_shipped target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -DIMAGE=$<TARGET_FILE:${target}> -DOBJCOPY=${CMAKE_OBJCOPY}
            -DPAD_SCRIPT=${PROJECT_SOURCE_DIR}/cmake/pad_image.py -P ${PROJECT_SOURCE_DIR}/cmake/StripImage.cmake
        VERBATIM)
    # A change of these steps makes the program again.
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/StripImage.cmake
        ${PROJECT_SOURCE_DIR}/cmake/pad_image.py)
endfunction()
