# The Debian package, made by `cpack` in a build folder (scripts/package.sh makes a Release one).
# Library dependencies are read from the programs by dpkg-shlibdeps; named here are only what the
# programs load without linking: the SQLite driver of Qt SQL and Qt's own Russian texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zaro)
set(CPACK_PACKAGE_VENDOR "ZARO")
set(CPACK_PACKAGE_CONTACT "Разработчики ZARO <zaro@zaro-organizer.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "organizer for planning and accounting working time")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZARO plans dated jobs on a day, three-day or week calendar, fits jobs without
a start time into free time by their priority, keeps a task tree in which
effort, percent done and dates roll up, repeats jobs by rules and reminds of
them. Planned time is totalled against time actually spent, in reports that
export to spreadsheets, PDF and calendars. The interface is in Russian; the
command line `zaro` works on the same base.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zaro-organizer.ru")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, libqt6sql6-psql")
# Opening the site, mail and exported files goes through the desktop's xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
