# The Debian package: the program in /usr/bin, the shipped program folder in
# /usr/share/wandkladde (copied into the user's data folder at start), the
# launcher, the icon in every size, the file types and the metainfo.
include(GNUInstallDirs)
set(WK_APP_ID de.gratwerk.Wandkladde)
set(WK_SCREENSHOT_URL "http://localhost/wandkladde/screenshot.png" CACHE STRING
  "Where the screenshot of packaging/screenshot.png is published (the metainfo names it)")

# The PNG sizes of the icon, drawn from the SVG at build time.
add_executable(wk_symbol_bilder ${CMAKE_SOURCE_DIR}/packaging/SymbolBilder.cpp)
target_link_libraries(wk_symbol_bilder PRIVATE Qt6::Gui Qt6::Svg)
set(WK_SYMBOL_KANTEN 16 22 24 32 48 64 128 256)
set(WK_SYMBOL_ORDNER ${CMAKE_BINARY_DIR}/symbole)
set(WK_SYMBOL_PNGS "")
foreach(k ${WK_SYMBOL_KANTEN})
  list(APPEND WK_SYMBOL_PNGS ${WK_SYMBOL_ORDNER}/${k}x${k}/apps/${WK_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${WK_SYMBOL_PNGS}
  COMMAND wk_symbol_bilder ${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.svg ${WK_SYMBOL_ORDNER} ${WK_APP_ID} ${WK_SYMBOL_KANTEN}
  DEPENDS wk_symbol_bilder ${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.svg
  COMMENT "Programmsymbol in allen Größen zeichnen"
  VERBATIM)
add_custom_target(symbol_bilder ALL DEPENDS ${WK_SYMBOL_PNGS})

string(TIMESTAMP WK_HEUTE "%Y-%m-%d" UTC)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/paket/${WK_APP_ID}.metainfo.xml @ONLY)

install(TARGETS wandkladde RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The shipped program folder, without what a run leaves in the build's one.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wandkladde)
install(FILES ${WK_TEMPLATE_DB} DESTINATION ${CMAKE_INSTALL_DATADIR}/wandkladde/Daten)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/paket/${WK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${WK_APP_ID}.xml)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${WK_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(k ${WK_SYMBOL_KANTEN})
  install(FILES ${WK_SYMBOL_ORDNER}/${k}x${k}/apps/${WK_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${k}x${k}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wandkladde)
set(CPACK_PACKAGE_VENDOR Gratwerk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fahrtenbuch für Kletterer")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Gratwerk")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_PACKAGE_DESCRIPTION "Begehungen mit Seilschaft, ein großer Katalog mit sächsischen \
Schwierigkeitsgraden, Bewertungen und Kommentaren, Statistiken und Reporte - für mehrere \
Nutzer in einer Firebird-Datenbank. Das Logbuch liegt im Datenordner des Nutzers und bleibt \
bei Update und Entfernen des Pakets erhalten.")
# The build keeps its debug information; the package does not.
set(CPACK_STRIP_FILES ON)
# The libraries linked come from dpkg-shlibdeps; what is loaded at run time
# (the embedded engine, the SVG icon plugin, Qt's translations) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-utils")
include(CPack)
