# `make package` (CPack) builds a Debian package of the game, laid out as Debian lays out games:
# the binary in /usr/games, a copyright file in Debian's machine-readable format, a Debian
# changelog and a compressed manual page (the `debian` install component of cmake/Install.cmake),
# besides the icons and the metainfo that every install has. packaging/README.md has the reasons.
include(${PROJECT_SOURCE_DIR}/packaging/Identity.cmake)

# The package's version is the upstream version and the Debian revision of the newest entry in
# packaging/changelog.Debian, which must be this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^zeltor \\(([^-)]+)-([^)]+)\\) ")
    message(FATAL_ERROR "packaging/changelog.Debian does not begin with an entry 'zeltor (VERSION-REVISION)'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog.Debian is at ${CMAKE_MATCH_1}, the project at ${PROJECT_VERSION}: "
        "add a changelog entry for ${PROJECT_VERSION}")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zeltor)
set(CPACK_PACKAGE_VENDOR "The Zeltor developers")
set(CPACK_PACKAGE_CONTACT ${ZELTOR_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZELTOR_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-window arcade shooter")
# The extended description, in lines of less than 80 columns; an empty line parts paragraphs.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Zeltor is a one-window arcade shooter. Steer a ship around a square star\n"
    "field with the arrow keys and fire a beam straight up with the space bar,\n"
    "one beam at a time. Up to five enemies drift in from the top and wander at\n"
    "random; each one hit is worth 100 points.\n"
    "\n"
    "An enemy that touches the ship blows it up. After three ships the game is\n"
    "over, and a beaten high score is kept until the program closes. The\n"
    "enemies quicken past 500 points and again past 3000, where they move as\n"
    "fast as the game's timers go.\n"
    "\n"
    "A game can be recorded, and shown again in the window. The scenario runner\n"
    "zeltor-sim plays a recording or a script of the game's events without a\n"
    "display and prints the game's state.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What both layouts share, then the package's own files; not the `prefix` component.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};zeltor;/"
    "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds the Qt and C++ runtime libraries the binary links; the font that the
# score column and "GAME OVER" ask for is not linked, so it is named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
# On a Wayland desktop the window opens as a native client with Qt's Wayland plugin; without it
# Qt falls back to X through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

include(CPack)
