# Run by cpack -G DEB on the files it is about to package (the staging
# folder holds usr/...): the manual pages compressed with gzip -9n (no name
# or time stamp in them, as Debian requires), and the copyright file and the
# changelog in /usr/share/doc/brimvex. Only the package gets these; cmake
# --install leaves the pages as they are.
set(root "${CPACK_TEMPORARY_DIRECTORY}/usr/share")
find_program(GZIP gzip REQUIRED)
file(GLOB pages "${root}/man/man*/brimvex.[0-9]")
if(NOT pages)
  message(FATAL_ERROR "no manual pages under ${root}/man")
endif()
foreach(page ${pages})
  execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${page}")
  endif()
endforeach()

set(doc "${root}/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE "${CPACK_BRIMVEX_SOURCE_DIR}/packaging/copyright" "${doc}/copyright")
# A native package's changelog: one entry for the version packaged, dated
# SOURCE_DATE_EPOCH when that is set (string(TIMESTAMP) honours it).
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${doc}/changelog"
  "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
  " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}\n")
execute_process(COMMAND ${GZIP} -9nf "${doc}/changelog" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip failed on the changelog")
endif()
