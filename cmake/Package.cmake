# SPDX-FileCopyrightText: 2026 The Torvik developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, torvik_<version>_<arch>.deb (scripts/package, or `cpack` in a configured tree):
# what `cmake --install` puts under /usr, that is the program, its resources under share/torvik, the
# menu entry, the icons and the AppStream metadata; no test program, benchmark or build file.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Torvik developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Accounting for small businesses")
set(CPACK_PACKAGE_DESCRIPTION
    "General ledger with 13 fiscal periods, receivables, payables, inventory, US payroll, banking and HTML reports. One company is one database: an SQLite file in the user's own store, or a database on a PostgreSQL server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links (Qt Widgets, Sql, WebEngine, libpq) come from dpkg-shlibdeps; the
# database drivers are plugins Qt loads at run time, so no linked library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql")
include(CPack)
