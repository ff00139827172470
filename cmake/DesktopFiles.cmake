# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The program as a desktop program: its icon as SVG and as PNGs rendered from it at build time (the PNGs
# are also compiled into the program, its window icon), the menu entry and the AppStream metadata.
# Included from app/, where the program's target is made.
find_program(TORVIK_RSVG_CONVERT rsvg-convert)
if(NOT TORVIK_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian's librsvg2-bin) renders the program's icon; scripts/install-deps installs it")
endif()
set(TORVIK_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
# In lower case, as AppStream asks of a component ID; the menu entry's file is named after it.
set(TORVIK_APP_ID org.torvik.torvik)
# The metadata names no screenshot: the project publishes none at a web address of its own.

set(icon_svg ${TORVIK_DESKTOP_DIR}/torvik.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${icon_dir}/torvik-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND ${TORVIK_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS ${icon_svg} COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME torvik.png)
endforeach()
qt_add_resources(torvik torvik_icons PREFIX /icons BASE ${icon_dir} FILES ${icon_pngs})
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

configure_file(${TORVIK_DESKTOP_DIR}/${TORVIK_APP_ID}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${TORVIK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${TORVIK_DESKTOP_DIR}/${TORVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TORVIK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The licence, where and as a Debian package declares it (the machine-readable copyright format).
install(FILES ${TORVIK_DESKTOP_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/torvik)
