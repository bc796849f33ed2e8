# Run by CPack: the operator's settings file of the package, a conffile (see conffiles),
# which the installed game reads in place of its shipped settings.
foreach(staging ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY})
  if(IS_DIRECTORY ${staging}/usr)
    get_filename_component(folder ${staging}${CPACK_FG_OPERATOR_SETTINGS} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${CPACK_FG_OPERATOR_SETTINGS_SOURCE} ${staging}${CPACK_FG_OPERATOR_SETTINGS})
  endif()
endforeach()
