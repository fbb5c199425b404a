# Packages made with CPack from an install of the program: a Debian package of the Linux build
# (cpack -G DEB) and a zip holding Zorvane.exe (cpack -G ZIP in the Windows build).
set(CPACK_PACKAGE_VENDOR "Zorvane")
set(CPACK_PACKAGE_CONTACT "Zorvane developers <dev@zorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text to hex codes and back (Zorvane字符翻译器)")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop utility: it shows the bytes of a text as hex codes, two capital digits and a space a byte, and turns such codes back into text. Its interface is in Simplified Chinese.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "Zorvane-${PROJECT_VERSION}-win32")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME zorvane)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The Song face the window's font maps to.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-arphic-uming)
endif()
include(CPack)
