# The core for other C++ programs. cmake --install puts its static libraries
# into lib/, their headers into include/orthavion/<folder>/ (so that
# "transformation/transformation.h" names the same header as here) and the
# CMake package Orthavion into lib/cmake/Orthavion: find_package(Orthavion)
# gives the targets Orthavion::<folder>, linked to one another as here. The
# Debian package leaves them out (component development; cmake/packaging.cmake).
include(CMakePackageConfigHelpers)

set(orthavion_core_folders numeric base text transformation protocol points estimation carry
    statistics result export report run)
foreach(folder IN LISTS orthavion_core_folders)
  set_target_properties(orthavion_${folder} PROPERTIES EXPORT_NAME ${folder})
  target_include_directories(orthavion_${folder} PUBLIC $<INSTALL_INTERFACE:include/orthavion>)
  install(DIRECTORY ${folder}/ DESTINATION include/orthavion/${folder} COMPONENT development
          FILES_MATCHING PATTERN "*.h")
  install(TARGETS orthavion_${folder} EXPORT OrthavionTargets
          ARCHIVE DESTINATION lib COMPONENT development)
endforeach()

set(config_dir lib/cmake/Orthavion)
install(EXPORT OrthavionTargets NAMESPACE Orthavion:: DESTINATION ${config_dir}
        COMPONENT development)
configure_package_config_file(cmake/OrthavionConfig.cmake.in
  ${PROJECT_BINARY_DIR}/OrthavionConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrthavionConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrthavionConfig.cmake
              ${PROJECT_BINARY_DIR}/OrthavionConfigVersion.cmake
        DESTINATION ${config_dir} COMPONENT development)
