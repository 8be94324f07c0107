# The program's desktop identity: the reverse-DNS id names the .desktop entry, the icons and the
# AppStream metainfo, so the menu, the software centre and the window manager tie them together.
# It is all lower case, as AppStream asks; the metainfo says that it replaces the first release's
# io.github.zeltor.Zeltor.
set(ZELTOR_APP_ID "io.github.zeltor.zeltor")
set(ZELTOR_SUMMARY "Steer a ship and shoot down the wandering enemies")
set(ZELTOR_RELEASE_DATE "2026-12-21")
# Who answers for the packages: the project itself, at the project's own no-reply address. It is
# written here, never taken from the machine that builds or from its git configuration.
set(ZELTOR_MAINTAINER "Zeltor developers <zeltor@users.noreply.github.com>")
