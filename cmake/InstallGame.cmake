# Runs at install time, after the binary has been copied to ZELTOR_GAME_DIR (relative to the
# prefix, or absolute): strips it as Debian's dh_strip does when the install strips, and
# installs the menu entry with an Exec that names the installed binary by its full path.
cmake_path(ABSOLUTE_PATH ZELTOR_GAME_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE game_dir)
cmake_path(ABSOLUTE_PATH ZELTOR_APPLICATIONS_DIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE applications_dir)
cmake_path(APPEND game_dir zeltor OUTPUT_VARIABLE ZELTOR_EXEC)

# `strip` alone keeps the compiler's version stamps; they serve nobody who runs the game.
if(CMAKE_INSTALL_DO_STRIP)
    execute_process(
        COMMAND "${ZELTOR_STRIP}" --remove-section=.comment --remove-section=.note "$ENV{DESTDIR}${ZELTOR_EXEC}"
        COMMAND_ERROR_IS_FATAL ANY)
endif()

configure_file("${ZELTOR_DESKTOP_TEMPLATE}" "${ZELTOR_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${applications_dir}" TYPE FILE FILES "${ZELTOR_DESKTOP_FILE}")
