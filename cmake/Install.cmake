# `cmake --install` puts the viewer where a Linux desktop finds it: the
# executable in bin, its launcher in share/applications and its icon, named
# as the launcher asks for it, in the hicolor theme at its own size.
include(GNUInstallDirs)

install(TARGETS Orlivex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/orlivex.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/src/resources/MAINICON.xpm
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME orlivex.xpm)
