# Installing the program and packing it: install rules, the Debian copyright
# file, and CPack's DEB, TGZ and ZIP packages.
include(GNUInstallDirs)
if(WIN32)
  # A Windows ZIP is flat, as Windows programs come: the program, the
  # licence and the manual side by side at its top, the texts with CR LF
  # line ends. Windows has no man: the manual goes as plain text, where groff
  # can make it.
  install(TARGETS bindlist RUNTIME DESTINATION .)
  add_custom_command(OUTPUT LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=LICENSE.txt -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
    DEPENDS LICENSE packaging/crlf.cmake VERBATIM)
  set(windows_texts LICENSE.txt)
  # A short read-me in each language, UTF-8 as Notepad reads it.
  foreach(readme IN ITEMS README.txt README.ja.txt)
    add_custom_command(OUTPUT ${readme}
      COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/packaging/windows/${readme} -DOUT=${readme}
              -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
      DEPENDS packaging/windows/${readme} packaging/crlf.cmake VERBATIM)
    list(APPEND windows_texts ${readme})
  endforeach()
  find_program(GROFF groff)
  if(GROFF)
    add_custom_command(OUTPUT bindlist.txt
      COMMAND ${GROFF} -man -Tascii -P-cbu ${PROJECT_SOURCE_DIR}/man/bindlist.1 > bindlist-lf.txt
      COMMAND ${CMAKE_COMMAND} -DIN=bindlist-lf.txt -DOUT=bindlist.txt -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
      DEPENDS man/bindlist.1 packaging/crlf.cmake VERBATIM)
    # The Japanese manual in UTF-8, which groff reads through preconv (-k).
    add_custom_command(OUTPUT bindlist.ja.txt
      COMMAND ${GROFF} -k -man -Tutf8 -P-cbou ${PROJECT_SOURCE_DIR}/man/ja/bindlist.1 > bindlist-ja-lf.txt
      COMMAND ${CMAKE_COMMAND} -DIN=bindlist-ja-lf.txt -DOUT=bindlist.ja.txt -P ${PROJECT_SOURCE_DIR}/packaging/crlf.cmake
      DEPENDS man/ja/bindlist.1 packaging/crlf.cmake VERBATIM)
    list(APPEND windows_texts bindlist.txt bindlist.ja.txt)
  endif()
  add_custom_target(windows_texts ALL DEPENDS ${windows_texts})
  foreach(text IN LISTS windows_texts)
    install(FILES ${PROJECT_BINARY_DIR}/${text} DESTINATION .)
  endforeach()
  # The sample, as the DOS program's files are (CR LF), and the one-file
  # page where the build is given it.
  install(FILES examples/SAMPLE.UCF DESTINATION .)
  if(BINDLIST_PAGE)
    install(FILES ${BINDLIST_PAGE} DESTINATION .)
  endif()
else()
  install(TARGETS bindlist RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # As a distribution ships them: the manual and the changelog gzipped
  # without a time stamp (-n), so that the packages are reproducible; the
  # licence as a machine-readable copyright file.
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT bindlist.1.gz
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/bindlist.1 > bindlist.1.gz
    DEPENDS man/bindlist.1 VERBATIM)
  add_custom_command(OUTPUT changelog.gz
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
    DEPENDS packaging/changelog VERBATIM)
  add_custom_command(OUTPUT ja/bindlist.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ja
    COMMAND ${GZIP} -9n -c ${PROJECT_SOURCE_DIR}/man/ja/bindlist.1 > ja/bindlist.1.gz
    DEPENDS man/ja/bindlist.1 VERBATIM)
  add_custom_target(packaged_docs ALL DEPENDS bindlist.1.gz ja/bindlist.1.gz changelog.gz)
  file(READ LICENSE licence)
  string(REGEX REPLACE "\n$" "" licence "${licence}")
  string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REGEX REPLACE "\n" "\n " licence "${licence}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: bindlist\n\n"
    "Files: *\n"
    "Copyright: 2026 The bindlist developers\n"
    "License: Expat\n"
    " ${licence}\n")
  install(FILES ${PROJECT_BINARY_DIR}/bindlist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/ja/bindlist.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES completion/bindlist DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES completion/_bindlist DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  # The page, built by the WebAssembly build, opened from disk: it needs
  # no server and no network.
  if(BINDLIST_PAGE)
    install(FILES ${BINDLIST_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/bindlist)
  endif()
  # The lintian override belongs to the .deb alone: an install elsewhere
  # (cmake --install, the .tar.gz) leaves it out.
  install(FILES packaging/bindlist.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME bindlist COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME bindlist)
set(CPACK_PACKAGE_VENDOR "The bindlist developers")
set(CPACK_PACKAGE_CONTACT "The bindlist developers <bindlist@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped as a package's description is read: lines under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "bindlist reads environment files (*.UCF) of ATOK8, a DOS-era Japanese\n\
input method, and lists its 124 functions with the two keys assigned to\n\
each.\n\
\n\
Called with one file it writes the listing as the DOS program did, in\n\
Shift-JIS with CR LF line ends; on a UTF-8 terminal, or with -u, in UTF-8.\n\
It also writes TSV and JSON for scripts, a keymap that Mozc imports, so\n\
that the old keys work again in today's input method, and a picture of\n\
the keys on the PC-98 keyboard (SVG). It reads the files straight from the\n\
disk images of PC-98 emulators (HDI, NHD, THD, SLH, FDI, D88, NFD, FDD,\n\
DIM) and from raw dumps of real disks and floppies.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the README's recipes use beside it: mtools to make or read an image
# of one's own files, Mozc's settings to import the keymap, rsvg-convert to
# turn the picture into a PNG.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "mtools, mozc-utils-gui, librsvg2-bin")
# Computed by dpkg-shlibdeps; the static program needs no shared library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR "DEB;TGZ")
endif()
# Read by cpack for each generator: the .deb takes the debian component too.
file(WRITE ${PROJECT_BINARY_DIR}/cpack_options.cmake
  "if(CPACK_GENERATOR STREQUAL \"DEB\")\n"
  "  set(CPACK_INSTALL_CMAKE_PROJECTS \"${PROJECT_BINARY_DIR};bindlist;Unspecified;/;${PROJECT_BINARY_DIR};bindlist;debian;/\")\n"
  "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)
include(CPack)
