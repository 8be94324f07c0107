# The program's desktop identity: the reverse-DNS id names the .desktop entry, the icons and the
# AppStream metainfo, so the menu, the software centre and the window manager tie them together.
set(ZELTOR_APP_ID "io.github.zeltor.Zeltor")
set(ZELTOR_SUMMARY "Steer a ship and shoot down the wandering enemies")
set(ZELTOR_RELEASE_DATE "2026-12-21")
