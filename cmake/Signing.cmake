# Authenticode signing of Zorvane.exe in the zip, where the builder gives a certificate. The exe
# the build makes is never changed: the copy installed for packing is signed (with osslsigncode)
# before CPack zips it, so an unsigned build and the exe inside a signed zip come from the very
# same bytes. Without a certificate nothing is signed and the zip is as it always was.
#
#   ZORVANE_SIGN_CERT           the certificate (PEM or DER, with its chain), or a PKCS#12 file
#                               (.pfx or .p12) holding the key as well
#   ZORVANE_SIGN_KEY            the private key, for a certificate that is not PKCS#12
#   ZORVANE_SIGN_PASSWORD_FILE  a file holding the key's password, if it has one
#   ZORVANE_SIGN_TIMESTAMP_URL  an RFC 3161 time-stamping server, so that the signature outlives
#                               the certificate
#
# A password is never passed on a command line, where other users of the machine could read
# it: it comes from ZORVANE_SIGN_PASSWORD_FILE or from the environment variable
# ZORVANE_SIGN_PASSWORD at packing time, and reaches osslsigncode on its standard input.
set(ZORVANE_SIGN_CERT "" CACHE FILEPATH
    "Certificate to sign Zorvane.exe with in the zip (PEM, DER or PKCS#12); empty: unsigned")
set(ZORVANE_SIGN_KEY "" CACHE FILEPATH "Private key of ZORVANE_SIGN_CERT, unless it is PKCS#12")
set(ZORVANE_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "File holding the password of the signing key; else ZORVANE_SIGN_PASSWORD in the environment")
set(ZORVANE_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping server for the signature")

set(ZORVANE_SIGNED OFF)
if(ZORVANE_SIGN_CERT)
    find_program(ZORVANE_OSSLSIGNCODE osslsigncode)
    if(NOT ZORVANE_OSSLSIGNCODE)
        message(FATAL_ERROR "ZORVANE_SIGN_CERT is given but osslsigncode is not installed")
    endif()
    set(sign_arguments sign -h sha256 -n Zorvane)
    if(ZORVANE_SIGN_CERT MATCHES "\\.(pfx|p12)$")
        list(APPEND sign_arguments -pkcs12 ${ZORVANE_SIGN_CERT})
        set(sign_files ${ZORVANE_SIGN_CERT})
    elseif(ZORVANE_SIGN_KEY)
        list(APPEND sign_arguments -certs ${ZORVANE_SIGN_CERT} -key ${ZORVANE_SIGN_KEY})
        set(sign_files ${ZORVANE_SIGN_CERT} ${ZORVANE_SIGN_KEY})
    else()
        message(FATAL_ERROR "ZORVANE_SIGN_CERT is not a PKCS#12 file: give ZORVANE_SIGN_KEY too")
    endif()
    if(ZORVANE_SIGN_PASSWORD_FILE)
        list(APPEND sign_files ${ZORVANE_SIGN_PASSWORD_FILE})
    endif()
    foreach(file IN LISTS sign_files)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "no such file for signing: ${file}")
        endif()
    endforeach()
    if(ZORVANE_SIGN_TIMESTAMP_URL)
        list(APPEND sign_arguments -ts ${ZORVANE_SIGN_TIMESTAMP_URL})
    endif()
    set(ZORVANE_SIGNED ON)

    # Run at install time on the installed exe; the variables are written into the install
    # script as they are now.
    install(CODE "set(zorvane_sign_tool [[${ZORVANE_OSSLSIGNCODE}]])
                  set(zorvane_sign_arguments [[${sign_arguments}]])
                  set(zorvane_sign_password_file [[${ZORVANE_SIGN_PASSWORD_FILE}]])
                  set(zorvane_sign_exe
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:zorvane>\")
                  include([[${CMAKE_CURRENT_LIST_DIR}/SignExe.cmake]])")
endif()
