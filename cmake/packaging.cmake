# The Debian package (cpack -G DEB in the build folder): the window, the batch
# program, the Python module, the desktop entry, the icon, the AppStream
# metainfo and the manual pages under /usr, as orthavion_<version>_<arch>.deb.
# dpkg-shlibdeps names the shared libraries' packages. The C++ core of
# cmake/cppinstall.cmake (component development) is not in it.
set(CPACK_PACKAGE_NAME orthavion)
set(CPACK_PACKAGE_VENDOR Orthavion)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "From control points known in two Cartesian systems Orthavion estimates a spatial "
    "similarity transformation (three translations, three rotations, a scale) in closed "
    "form with unit quaternions, writes a German transformation protocol with the "
    "residuals and gross-error tests, and carries point files, point clouds, OBJ models, "
    "PLY meshes and LAS scans into the target system. The package holds the window "
    "(orthavion), the batch program (orthavion-batch) and the Python module orthavion.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(ORTHAVION_PACKAGE_MAINTAINER "Orthavion developers <orthavion@localhost>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORTHAVION_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(ORTHAVION_PYTHON)
  # The Python module imports numpy when it is used, not when it is loaded.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}), python3-numpy")
endif()
set(CPACK_STRIP_FILES ON)
# Installed with DESTDIR and the prefix /usr itself, so that the install
# rules see CMAKE_INSTALL_PREFIX /usr (python/: the module's folder).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};Orthavion;Unspecified;/")
include(CPack)
