# The Debian package, made from the install rules by CPack: `./build.sh package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbivex)
set(CPACK_PACKAGE_VENDOR "The Orbivex developers")
set(CPACK_PACKAGE_CONTACT "Orbivex developers <orbivex@users.noreply.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D worm game for one to four players")
set(CPACK_PACKAGE_DESCRIPTION "Worms of glowing balls crawl over ellipsoid levels floating in space.
They eat power-ups to grow and die when their head touches a body, their own
included; the last worm with a body wins. One to four players share one
keyboard and a split screen. Needs OpenGL 2.0.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries (SDL, SDL_image, GLEW, GL, GLU, X11) come from
# dpkg-shlibdeps; SDL_mixer is opened at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl-mixer1.2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
