# What `cmake --install` puts where (DESTDIR and --prefix apply): the nine
# utilities, the data files that vancostnl reads, README and licence. The
# man pages are installed by man/CMakeLists.txt. Nothing else is installed.
install(TARGETS ${VANTOREL_UTILITIES} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/PTTBASIS.DAT data/BUITELND.DAT DESTINATION ${VANTOREL_INSTALL_DATA_DIR})
install(FILES README.md LICENSE DESTINATION ${VANTOREL_INSTALL_DOC_DIR})
