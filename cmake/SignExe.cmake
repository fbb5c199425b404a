# Signs the installed exe zorvane_sign_exe in place: osslsigncode (zorvane_sign_tool) with
# zorvane_sign_arguments writes a signed copy, which then takes the exe's place. The key's
# password, if any, comes from zorvane_sign_password_file or else from the environment variable
# ZORVANE_SIGN_PASSWORD, through standard input: never on a command line. Included by the
# install script that Signing.cmake writes; any failure stops the install, so that no unsigned
# exe is packed where a signed one was asked for.
set(signed ${zorvane_sign_exe}.signed)
file(REMOVE ${signed})
set(sign ${zorvane_sign_tool} ${zorvane_sign_arguments})
if(zorvane_sign_password_file)
    set(command ${sign} -readpass ${zorvane_sign_password_file})
elseif(DEFINED ENV{ZORVANE_SIGN_PASSWORD})
    # printf is the shell's own: the password is in no process's arguments.
    set(command sh -c [[printf '%s' "$ZORVANE_SIGN_PASSWORD" | "$0" "$@"]] ${sign}
                -readpass /dev/stdin)
else()
    set(command ${sign})
endif()
message(STATUS "Signing: ${zorvane_sign_exe}")
execute_process(COMMAND ${command} -in ${zorvane_sign_exe} -out ${signed}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS ${signed})
    file(REMOVE ${signed})
    message(FATAL_ERROR "osslsigncode could not sign ${zorvane_sign_exe}:\n${output}")
endif()
file(CHMOD ${signed} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                 WORLD_READ WORLD_EXECUTE)
file(RENAME ${signed} ${zorvane_sign_exe})
