# `cmake --install` lays the game out as a desktop program: the binary, its menu entry, its icons
# in the hicolor theme, its AppStream metainfo and its manual page, all named by the one desktop id,
# and beside it the scenario runner zeltor-sim with its own manual page.
# The Debian package (cmake/Package.cmake) lays out the same program the Debian way. The rules
# fall into three install components:
#   zeltor  what both layouts share: icons, metainfo;
#   prefix  an install to a prefix: bin/zeltor and bin/zeltor-sim, the menu entry, the manual
#           pages, the LICENSE;
#   debian  the package's own, left out of a plain `cmake --install`: games/zeltor and
#           games/zeltor-sim, the menu entry, the compressed manual pages, the copyright file,
#           the Debian changelog and the lintian overrides.
# packaging/README.md says why the two layouts differ.
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME zeltor)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
set(ZELTOR_PACKAGING_DIR ${PROJECT_BINARY_DIR}/packaging)
find_program(ZELTOR_GZIP gzip REQUIRED)

# The menu entry's Exec names the installed binary by its full path, which is only known at
# install time (`cmake --install --prefix` may differ from the configured prefix): the template
# is filled in here with everything but the path, and cmake/InstallGame.cmake writes the rest.
set(ZELTOR_EXEC "@ZELTOR_EXEC@")
configure_file(${packaging}/${ZELTOR_APP_ID}.desktop.in ${ZELTOR_PACKAGING_DIR}/${ZELTOR_APP_ID}.desktop.in
    @ONLY)
unset(ZELTOR_EXEC)

# zeltor_install_game(DIR COMPONENT [EXCLUDE_FROM_ALL]): the binary in DIR under the prefix and
# its menu entry, which starts it there.
function(zeltor_install_game dir component)
    install(TARGETS zeltor RUNTIME DESTINATION ${dir} COMPONENT ${component} ${ARGN})
    install(CODE "
        set(ZELTOR_GAME_DIR \"${dir}\")
        set(ZELTOR_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
        set(ZELTOR_DESKTOP_TEMPLATE \"${ZELTOR_PACKAGING_DIR}/${ZELTOR_APP_ID}.desktop.in\")
        set(ZELTOR_DESKTOP_FILE \"${ZELTOR_PACKAGING_DIR}/${component}/${ZELTOR_APP_ID}.desktop\")
        set(ZELTOR_STRIP \"${CMAKE_STRIP}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/InstallGame.cmake\")"
        COMPONENT ${component} ${ARGN})
endfunction()

# zeltor_install_runner(DIR COMPONENT [EXCLUDE_FROM_ALL]): zeltor-sim in DIR beside the game,
# stripped as the game is when the install strips.
function(zeltor_install_runner dir component)
    install(TARGETS zeltor-sim RUNTIME DESTINATION ${dir} COMPONENT ${component} ${ARGN})
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            set(runner_dir [[${dir}]])
            cmake_path(ABSOLUTE_PATH runner_dir BASE_DIRECTORY \"\${CMAKE_INSTALL_PREFIX}\"
                NORMALIZE)
            execute_process(COMMAND [[${CMAKE_STRIP}]] --remove-section=.comment
                --remove-section=.note \"\$ENV{DESTDIR}\${runner_dir}/zeltor-sim\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()"
        COMPONENT ${component} ${ARGN})
endfunction()

zeltor_install_game(${CMAKE_INSTALL_BINDIR} prefix)
zeltor_install_runner(${CMAKE_INSTALL_BINDIR} prefix)
zeltor_install_game(games debian EXCLUDE_FROM_ALL)
zeltor_install_runner(games debian EXCLUDE_FROM_ALL)

# The manual pages, zeltor(6) and zeltor-sim(6): as they are under a prefix, compressed in the
# package.
set(ZELTOR_MANPAGE ${ZELTOR_PACKAGING_DIR}/zeltor.6)
set(ZELTOR_SIM_MANPAGE ${ZELTOR_PACKAGING_DIR}/zeltor-sim.6)
configure_file(${packaging}/zeltor.6.in ${ZELTOR_MANPAGE} @ONLY)
configure_file(${packaging}/zeltor-sim.6.in ${ZELTOR_SIM_MANPAGE} @ONLY)
install(FILES ${ZELTOR_MANPAGE} ${ZELTOR_SIM_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
    COMPONENT prefix)

# The package's copyright file, in Debian's machine-readable format, carries the notice and the
# licence text of LICENSE, so the two never drift apart.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "^MIT License\n\n(Copyright \\(c\\) ([^\n]+))\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE is not the MIT licence with one copyright line")
endif()
set(ZELTOR_COPYRIGHT ${CMAKE_MATCH_2})
string(REGEX REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_3}")
string(REPLACE "\n" "\n " ZELTOR_LICENSE_TEXT " ${license_text}")
configure_file(${packaging}/copyright.in ${ZELTOR_PACKAGING_DIR}/copyright @ONLY)

# Debian wants its documentation compressed with gzip -9n: the best ratio and no time stamp, so
# two builds give the same bytes.
set(gzipped ${ZELTOR_PACKAGING_DIR}/zeltor.6.gz ${ZELTOR_PACKAGING_DIR}/zeltor-sim.6.gz
    ${ZELTOR_PACKAGING_DIR}/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${gzipped}
    COMMAND ${ZELTOR_GZIP} -9nc ${ZELTOR_MANPAGE} > ${ZELTOR_PACKAGING_DIR}/zeltor.6.gz
    COMMAND ${ZELTOR_GZIP} -9nc ${ZELTOR_SIM_MANPAGE} > ${ZELTOR_PACKAGING_DIR}/zeltor-sim.6.gz
    COMMAND ${ZELTOR_GZIP} -9nc ${packaging}/changelog.Debian > ${ZELTOR_PACKAGING_DIR}/changelog.Debian.gz
    DEPENDS ${ZELTOR_MANPAGE} ${ZELTOR_SIM_MANPAGE} ${packaging}/changelog.Debian
    COMMENT "Compressing the manual pages and the Debian changelog")
add_custom_target(zeltor_debian_docs ALL DEPENDS ${gzipped})
install(FILES ${ZELTOR_PACKAGING_DIR}/zeltor.6.gz ${ZELTOR_PACKAGING_DIR}/zeltor-sim.6.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${ZELTOR_PACKAGING_DIR}/copyright ${ZELTOR_PACKAGING_DIR}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
# The tags that lintian rightly raises but that do not apply to this package, each with its reason.
install(FILES ${packaging}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME zeltor COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT prefix)

set(ZELTOR_METAINFO_FILE ${ZELTOR_PACKAGING_DIR}/${ZELTOR_APP_ID}.metainfo.xml)
configure_file(${packaging}/${ZELTOR_APP_ID}.metainfo.xml.in ${ZELTOR_METAINFO_FILE} @ONLY)
install(FILES ${ZELTOR_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The theme's PNGs are rendered from the icon the window carries, so menu and title bar agree.
set(ZELTOR_ICON_FILE ${PROJECT_SOURCE_DIR}/assets/zeltor.ico)
set(ZELTOR_ICON_THEME_DIR ${PROJECT_BINARY_DIR}/icons/hicolor)
set(ZELTOR_ICON_SIZES 16 32 64 128)
if(EXISTS ${ZELTOR_ICON_FILE})
    set(icon_pngs "")
    foreach(side IN LISTS ZELTOR_ICON_SIZES)
        list(APPEND icon_pngs ${ZELTOR_ICON_THEME_DIR}/${side}x${side}/apps/${ZELTOR_APP_ID}.png)
    endforeach()
    add_custom_command(
        OUTPUT ${icon_pngs}
        COMMAND zeltor-icons ${ZELTOR_ICON_FILE} ${ZELTOR_ICON_THEME_DIR} ${ZELTOR_APP_ID}
        DEPENDS zeltor-icons ${ZELTOR_ICON_FILE}
        COMMENT "Rendering the theme icons from assets/zeltor.ico"
        VERBATIM)
    add_custom_target(zeltor_theme_icons ALL DEPENDS ${icon_pngs})
    # The rendered files by name, not the folder: an icon left there under an earlier id stays
    # out.
    foreach(side IN LISTS ZELTOR_ICON_SIZES)
        install(FILES ${ZELTOR_ICON_THEME_DIR}/${side}x${side}/apps/${ZELTOR_APP_ID}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
    endforeach()
else()
    message(WARNING "assets/zeltor.ico is missing: the program installs without theme icons")
endif()
