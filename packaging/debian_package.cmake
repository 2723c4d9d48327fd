# SPDX-License-Identifier: GPL-2.0-or-later
# `make package`: the Debian packages of what the install rules hold, one per
# install component (packaging/CMakeLists.txt):
#   velmora       the program, Architecture: amd64 (the build's), with the
#                 run-time dependencies only: the shared libraries it and its
#                 modules link, as dpkg-shlibdeps finds them, the fonts it asks
#                 fontconfig for (the screen faces and the faces that stand in
#                 for the printed page's), and its content pack of the same version
#   velmora-data  the content pack, Architecture: all
# scripts/build-package.sh builds them with Debian's flags and checks them
# with lintian.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora maintainers <maintainers@velmora.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME velmora)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
    "velmora-data (= ${PROJECT_VERSION}), fonts-dejavu-core, fonts-terminus-otb, fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "multimedia reference work on massage, in Russian
Вельмора (Velmora) is a full-screen multimedia reference work on massage,
in Russian: fifteen chapters of pages with pictures and video clips, a
keyword index, a full-text search, a body atlas, and printing of the page
shown.")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME velmora-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION "content pack of the Velmora massage reference work
The pages, the keyword index, the atlas descriptions, the pictures, the
video clips and the sounds of Вельмора (Velmora), a multimedia reference
work on massage, in Russian.")
include(CPack)
