# Packages made with CPack from an install of the program: a Debian package of the Linux build
# (cpack -G DEB) and a zip holding a folder with Zorvane.exe, signed where a certificate is given
# (cpack -G ZIP in the Windows build; see Signing.cmake). Both carry the licence (LICENSE) and
# the notices of the software by others that the program uses or carries
# (THIRD-PARTY-NOTICES.txt).
set(CPACK_PACKAGE_VENDOR "Zorvane")
set(CPACK_PACKAGE_CONTACT "Zorvane developers <dev@zorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Text to hex codes and back (Zorvane字符翻译器)")
set(CPACK_PACKAGE_DESCRIPTION "A small desktop utility: it shows the bytes of a text as hex codes,
two capital digits and a space a byte, and turns such codes back into text.
Its interface is in Simplified Chinese.")
include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)

# The same sources give the same packages, wherever and whenever they are built, from a git
# checkout or a tree without one. Every time a package holds is SOURCE_DATE_EPOCH where the
# builder sets it, else the date of the latest entry of resources/changelog, which every tree
# of the sources has; CPack takes it from SOURCE_DATE_EPOCH, set for its run by the project's
# CPack file. Zorvane.exe is linked stripped: stripping it again would stamp it with the time of
# the packing.
file(STRINGS ${PROJECT_SOURCE_DIR}/resources/changelog signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^.*>  " "" changelog_date "${signature}")
execute_process(COMMAND date -u -d "${changelog_date}" +%s
                OUTPUT_VARIABLE zorvane_changelog_time OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/resources/changelog)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(zorvane_source_time $ENV{SOURCE_DATE_EPOCH})
else()
    set(zorvane_source_time ${zorvane_changelog_time})
endif()
if(NOT zorvane_source_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "no time for the packages: SOURCE_DATE_EPOCH or the changelog's date")
endif()
set(ZORVANE_SOURCE_TIME ${zorvane_source_time})
file(WRITE ${CMAKE_BINARY_DIR}/package/cpack-project.cmake
     "set(ENV{SOURCE_DATE_EPOCH} ${zorvane_source_time})\n")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/package/cpack-project.cmake)
if(NOT WIN32)
    set(CPACK_STRIP_FILES ON)
endif()

set(zorvane_license ${PROJECT_SOURCE_DIR}/LICENSE)
set(zorvane_notices ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.txt)
set(zorvane_package_files ${CMAKE_BINARY_DIR}/package)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zorvane_license} ${zorvane_notices})

# zorvane_windows_text(source name): writes the text file source (its @VARIABLES@ filled in) as
# package/name for Windows: a UTF-8 byte order mark, by which Notepad knows the encoding, and
# CR LF line ends.
function(zorvane_windows_text source name)
    file(READ ${source} text)
    string(CONFIGURE "${text}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 byte_order_mark)
    file(WRITE ${zorvane_package_files}/${name} "${byte_order_mark}${text}")
endfunction()

# zorvane_gzip(source name): package/name, the file source compressed as Debian wants it (no
# name or time stamp inside, so that the package is the same at every build).
function(zorvane_gzip source name)
    execute_process(COMMAND gzip -9nc INPUT_FILE ${source}
                    OUTPUT_FILE ${zorvane_package_files}/${name} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# zorvane_copyright_text(out file): the text of file as a field's continuation lines in a Debian
# control-style file: each line indented by one space, an empty line written as " .".
function(zorvane_copyright_text out file)
    file(READ ${file} text)
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" "\n " text " ${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

if(WIN32)
    # The zip unpacks into one folder named as the zip; SHA256SUMS, beside the zip, holds its
    # SHA-256 sum, for sha256sum -c and for comparing with Windows' certutil -hashfile.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME "Zorvane-${PROJECT_VERSION}-win32")
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WriteChecksums.cmake)
    set(ZORVANE_ZIP_NAME ${CPACK_PACKAGE_FILE_NAME}.zip)
    if(TARGET zorvane)
        include(${CMAKE_CURRENT_LIST_DIR}/Signing.cmake)
    endif()
    # What the README says of the exe's signature, in lines as long as the README's.
    if(ZORVANE_SIGNED)
        set(ZORVANE_README_SIGNATURE
"签名：Zorvane.exe 带有数字签名（Authenticode）。在它的“属性”里的“数字签名”
页上可以查看签名者。")
        set(ZORVANE_README_SIGNATURE_EN
"Signature: Zorvane.exe is signed (Authenticode); the \"Digital Signatures\" page
of its Properties shows by whom.")
    else()
        set(ZORVANE_README_SIGNATURE
"签名：Zorvane.exe 没有数字签名，所以第一次运行时，SmartScreen（Windows 8 及以
后）可能提示“Windows 已保护你的电脑”或“阻止了无法识别的应用启动”，不让它运行：
请先按上面的方法核对校验和，再点“更多信息”和“仍要运行”。Windows 7 可能提示
“无法验证发布者”，点“运行”即可。")
        set(ZORVANE_README_SIGNATURE_EN
"Signature: Zorvane.exe is not signed. So the first time it runs, SmartScreen
(Windows 8 and later) may warn \"Windows protected your PC\" and keep it from
running: check the sum first, as above, then click \"More info\" and \"Run
anyway\". Windows 7 may warn that \"The publisher could not be verified\": click
\"Run\".")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/resources/README-Windows.txt)
    zorvane_windows_text(${PROJECT_SOURCE_DIR}/resources/README-Windows.txt README.txt)
    zorvane_windows_text(${zorvane_license} LICENSE.txt)
    zorvane_windows_text(${zorvane_notices} THIRD-PARTY-NOTICES.txt)
    install(FILES ${zorvane_package_files}/README.txt ${zorvane_package_files}/LICENSE.txt
                  ${zorvane_package_files}/THIRD-PARTY-NOTICES.txt
            DESTINATION .)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_NAME zorvane)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The Song face the window's font maps to; and Qt's Wayland platform, without which the
    # window is an XWayland one on a Wayland desktop (blurred under fractional scaling).
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-arphic-uming)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

    # Debian strips .comment (the compilers' names) and .note from a program as well.
    install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                  --remove-section=.note \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/zorvane\"
                  COMMAND_ERROR_IS_FATAL ANY)")

    # What software centres list: the metainfo, with this version and the date of its
    # changelog entry; a screenshot where the build is told the address the published
    # docs/window.png has.
    set(ZORVANE_SCREENSHOT_URL "" CACHE STRING
        "Address of docs/window.png as published, for the AppStream metainfo's screenshot")
    set(ZORVANE_METAINFO_SCREENSHOTS "")
    if(ZORVANE_SCREENSHOT_URL)
        set(ZORVANE_METAINFO_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>The window, with text on the left and its hex codes on the right</caption>
      <image>${ZORVANE_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>
")
    endif()
    execute_process(COMMAND date -u -d "@${zorvane_changelog_time}" +%F
                    OUTPUT_VARIABLE ZORVANE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(metainfo ${PROJECT_SOURCE_DIR}/resources/zorvane.metainfo.xml.in)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${metainfo})
    configure_file(${metainfo} ${zorvane_package_files}/invalid.zorvane.zorvane.metainfo.xml
                   @ONLY)
    install(FILES ${zorvane_package_files}/invalid.zorvane.zorvane.metainfo.xml
            DESTINATION share/metainfo)

    # The package's copyright file, in Debian's machine-readable format: Zorvane's licence for
    # all of its files, the notices of the software by others as the header's comment.
    file(READ ${zorvane_license} license_text)
    string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license_text "${license_text}")
    file(WRITE ${zorvane_package_files}/license-terms "${license_text}")
    zorvane_copyright_text(license_terms ${zorvane_package_files}/license-terms)
    zorvane_copyright_text(notices ${zorvane_notices})
    file(WRITE ${zorvane_package_files}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Zorvane
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}
Comment:
${notices}

Files: *
Copyright: ${ZORVANE_COPYRIGHT_YEAR} ${ZORVANE_COPYRIGHT_HOLDER}
License: Expat
${license_terms}
")
    install(FILES ${zorvane_package_files}/copyright DESTINATION share/doc/zorvane)

    # The package's changelog, whose latest entry is for this version, and the manual page.
    set(changelog ${PROJECT_SOURCE_DIR}/resources/changelog)
    set(manual_page ${PROJECT_SOURCE_DIR}/resources/zorvane.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog} ${manual_page})
    file(STRINGS ${changelog} latest_entry LIMIT_COUNT 1)
    if(NOT latest_entry MATCHES "^zorvane \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "resources/changelog has no entry for ${PROJECT_VERSION} at its top")
    endif()
    zorvane_gzip(${changelog} changelog.gz)
    configure_file(${manual_page} ${zorvane_package_files}/zorvane.1 @ONLY)
    zorvane_gzip(${zorvane_package_files}/zorvane.1 zorvane.1.gz)
    install(FILES ${zorvane_package_files}/changelog.gz DESTINATION share/doc/zorvane)
    install(FILES ${zorvane_package_files}/zorvane.1.gz DESTINATION share/man/man1)
endif()
include(CPack)
