# Installing like a desktop game: the binary out of the way, a launcher on the PATH that gives
# each player a working folder of their own, the game's data, the menu entry, icons and the
# software-centre description. Honours CMAKE_INSTALL_PREFIX and DESTDIR; the launcher finds
# everything relative to itself, so an unpacked package runs where it is.
include(GNUInstallDirs)

set(GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/rondivale)
set(DATA_DIR ${CMAKE_INSTALL_DATADIR}/rondivale)
file(RELATIVE_PATH BIN_TO_PREFIX /prefix/${CMAKE_INSTALL_BINDIR} /prefix)
configure_file(${CMAKE_SOURCE_DIR}/packaging/rondivale.sh.in ${CMAKE_BINARY_DIR}/rondivale.sh @ONLY)

install(TARGETS rondivale RUNTIME DESTINATION ${GAME_DIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/rondivale.sh DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME rondivale)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/res DESTINATION ${DATA_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.mistlake.Rondivale.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.mistlake.Rondivale.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${size}/rondivale.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/res/fonts/LICENSE-DejaVu.txt DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rondivale)
set(CPACK_PACKAGE_VENDOR "Mistlake")
set(CPACK_PACKAGE_CONTACT "The Rondivale team <rondivale@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side-scrolling platform game with a round hero")
set(CPACK_PACKAGE_DESCRIPTION "Orbo comes home to an empty village and travels through caves,\
 deserts and mountains to the square town of Vevevozarid. Walk, jump, avoid enemies and\
 hazards, meet the villagers, and push the town's ruler off his ledge.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# libsdl1.2debian is the classic SDL 1.2 or the compatibility layer over SDL2: either will do.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl1.2debian (>= 1.2.15), libsdl-image1.2, libsdl-mixer1.2, libsdl-ttf2.0-0, libc6, libstdc++6, libgcc-s1")
include(CPack)
