# The one icon maker (packaging/make_icon.cpp), for the package's icon and the page's: built for
# the machine the build is for, with its libpng, and run through the toolchain's emulator where
# there is one (qemu-arm, node).
pkg_check_modules(FAKECALL_ICON_PNG REQUIRED IMPORTED_TARGET libpng)
add_executable(fakecall_make_icon ${PROJECT_SOURCE_DIR}/packaging/make_icon.cpp)
target_link_libraries(fakecall_make_icon PRIVATE PkgConfig::FAKECALL_ICON_PNG)
if(EMSCRIPTEN)  # under node, on the real file system
  target_link_options(fakecall_make_icon PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endif()

# fakecall_icon(OUTPUT SIDE): OUTPUT is the caller's picture scaled down to SIDE x SIDE pixels.
function(fakecall_icon output side)
  set(picture ${PROJECT_SOURCE_DIR}/assets/pictures/caller.png)
  add_custom_command(OUTPUT ${output}
    COMMAND fakecall_make_icon ${picture} ${output} ${side}
    DEPENDS fakecall_make_icon ${picture}
    COMMENT "An icon of ${side} pixels from the caller's picture")
endfunction()
