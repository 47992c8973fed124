# The Debian package, made by scripts/package.sh: cpack -G DEB in a build configured for
# the prefix /usr. Its dependencies are the shared libraries the programs link, as
# dpkg-shlibdeps (package dpkg-dev) finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintmill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tintmill")
set(CPACK_PACKAGE_CONTACT "Tintmill maintainers <maintainers@tintmill.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "build DOOM's palettes, colour maps and translucency tables")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tintmill builds DOOM's 14 palettes (PLAYPAL) and 34 colour maps (COLORMAP)
from a base palette and a few colour settings, shows their effects and writes
them into a PWAD. It runs as a DOS-era program on an emulated VGA PC in an SDL2
window.
.
tintmill-cli builds the same lumps from scripts, and the tables a palette
change touches: Boom translucency tables (TRANMAP and named tables), extra
colour maps between C_START and C_END, with a choice of colour metrics and
hue-keeping fades, settings files, palette sheets and palette files. It
writes PWADs, PK3 archives and raw lumps.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # tintmill_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "chocolate-doom | doom-engine, freedoom | game-data-packager")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
