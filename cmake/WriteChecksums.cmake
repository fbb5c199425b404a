# Run by CPack once it has made the packages (CPACK_POST_BUILD_SCRIPTS), before it moves them
# from its work folder to CPACK_PACKAGE_DIRECTORY: writes SHA256SUMS there, beside them, a line
# "<sum>  <file name>" for each, the form sha256sum -c reads.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(SHA256 ${package} sum)
    get_filename_component(name ${package} NAME)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()
if(NOT sums OR NOT CPACK_PACKAGE_DIRECTORY)
    message(FATAL_ERROR "CPack gave no package or no folder to write SHA256SUMS for")
endif()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
message(STATUS "Checksums: ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
