# `make package` (CPack) builds a Debian package of what `cmake --install` lays out.
include(${PROJECT_SOURCE_DIR}/packaging/Identity.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltor)
set(CPACK_PACKAGE_VENDOR "The Zeltor developers")
set(CPACK_PACKAGE_CONTACT "The Zeltor developers <maintainers@users.noreply.c-seed-ec53c8ef.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-window arcade shooter")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Zeltor is a one-window arcade shooter. Steer a ship with the arrow keys, fire a beam with the "
    "space bar and shoot down up to five wandering enemies before they crash into you.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt and C++ runtime libraries the binary links; the font that the
# score column and "GAME OVER" ask for is not linked, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)

include(CPack)
