# Run by CPack after the programs reach usr/games (debian_games_dir.cmake): strips what
# Debian's own packages never carry, the compiler's notes in .comment and .note, as
# dh_strip does (CPack's own stripping leaves them).
foreach(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
  file(GLOB programs ${staging}/usr/games/*)
  foreach(program ${programs})
    execute_process(COMMAND ${CPACK_FG_STRIP} --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${program} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endforeach()
