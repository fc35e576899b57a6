# Read by cpack once for each generator: what each package holds and where.
if(CPACK_GENERATOR STREQUAL "TGZ")
    # The archive's one folder is unpacked as it is into the game folder.
    set(CPACK_COMPONENTS_ALL portable)
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
    set(CPACK_PACKAGING_INSTALL_PREFIX "")
elseif(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
