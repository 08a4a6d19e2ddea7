# Installation as a Debian game: the executable in PREFIX/games, its data in
# PREFIX/share/games/orbivex (found from the executable's own folder), a
# desktop entry, the icon in the hicolor theme, a man page and the package's
# documents. `cmake --install build --prefix P` installs it.
set(ORBIVEX_GAMES_DIR games)
set(ORBIVEX_DATA_DIR share/games/orbivex)
file(RELATIVE_PATH ORBIVEX_DATA_FROM_GAMES /${ORBIVEX_GAMES_DIR} /${ORBIVEX_DATA_DIR})
target_compile_definitions(orbivex PRIVATE ORBIVEX_INSTALLED_DATA="${ORBIVEX_DATA_FROM_GAMES}")

set(PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# Debian wants the man page and the changelog compressed, without a time stamp.
set(ORBIVEX_COMPRESSED ${CMAKE_BINARY_DIR}/packaging/orbivex.6.gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${ORBIVEX_COMPRESSED}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${PACKAGING}/orbivex.6 > ${CMAKE_BINARY_DIR}/packaging/orbivex.6.gz
  COMMAND gzip -9nc ${PACKAGING}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PACKAGING}/orbivex.6 ${PACKAGING}/changelog
  COMMENT "Compressing the man page and the changelog")
add_custom_target(orbivex_installables ALL DEPENDS ${ORBIVEX_COMPRESSED})
add_dependencies(orbivex orbivex_installables)

install(TARGETS orbivex RUNTIME DESTINATION ${ORBIVEX_GAMES_DIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data DESTINATION ${ORBIVEX_DATA_DIR})
install(FILES ${PACKAGING}/orbivex.desktop DESTINATION share/applications)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${PACKAGING}/icons/orbivex-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME orbivex.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/orbivex.6.gz DESTINATION share/man/man6)
install(FILES ${PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/orbivex)
