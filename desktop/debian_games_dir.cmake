# Run by CPack between installing into its staging folder and making the package: the
# programs move from usr/bin to usr/games, where Debian wants a game's programs.
foreach(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
  if(IS_DIRECTORY ${staging}/usr/bin)
    file(RENAME ${staging}/usr/bin ${staging}/usr/games)
  endif()
endforeach()
