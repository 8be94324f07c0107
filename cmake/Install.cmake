# `cmake --install` lays the game out as a desktop program: the binary, its menu entry, its icons
# in the hicolor theme and its AppStream metainfo, all named by the one desktop id.
include(GNUInstallDirs)

install(TARGETS zeltor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(ZELTOR_DESKTOP_FILE ${PROJECT_BINARY_DIR}/packaging/${ZELTOR_APP_ID}.desktop)
set(ZELTOR_METAINFO_FILE ${PROJECT_BINARY_DIR}/packaging/${ZELTOR_APP_ID}.metainfo.xml)
set(packaging ${PROJECT_SOURCE_DIR}/packaging)
configure_file(${packaging}/${ZELTOR_APP_ID}.desktop.in ${ZELTOR_DESKTOP_FILE} @ONLY)
configure_file(${packaging}/${ZELTOR_APP_ID}.metainfo.xml.in ${ZELTOR_METAINFO_FILE} @ONLY)
install(FILES ${ZELTOR_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZELTOR_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
    install(DIRECTORY ${ZELTOR_ICON_THEME_DIR} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
else()
    message(WARNING "assets/zeltor.ico is missing: the program installs without theme icons")
endif()
