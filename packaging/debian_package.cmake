# `make package`: a Debian package of what the install rules hold, with the
# run-time dependencies only: the shared libraries the program links, as
# dpkg-shlibdeps finds them, and the fonts it asks fontconfig for (the screen
# faces and the faces that stand in for the printed page's fonts).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multimedia reference work on massage, in Russian")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Вельмора is a full-screen multimedia reference work on massage, in
Russian: fifteen chapters of pages with pictures and video clips, a keyword
index, a body atlas, and printing of the page shown.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-terminus-otb, fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
include(CPack)
