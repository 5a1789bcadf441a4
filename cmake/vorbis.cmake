# libvorbisfile with libvorbis and libogg, and libvorbisenc for the tests that
# encode their own clips: on the host Debian's libvorbis-dev, on the Windows
# side the static libraries that scripts/build-vorbis.sh cross-builds.
add_library(vorbis_decoding INTERFACE)
add_library(vorbis_encoding INTERFACE)
if(WIN32)
  foreach(name ogg vorbis vorbisfile vorbisenc)
    add_library(cross_${name} STATIC IMPORTED)
    set_target_properties(cross_${name} PROPERTIES
      IMPORTED_LOCATION ${VORBIS_PREFIX}/lib/lib${name}.a
      INTERFACE_INCLUDE_DIRECTORIES ${VORBIS_PREFIX}/include)
  endforeach()
  # Each library names those it needs, so that every link line has them in
  # an order the linker can resolve, however targets combine them.
  set_target_properties(cross_vorbis PROPERTIES INTERFACE_LINK_LIBRARIES cross_ogg)
  set_target_properties(cross_vorbisfile PROPERTIES INTERFACE_LINK_LIBRARIES cross_vorbis)
  set_target_properties(cross_vorbisenc PROPERTIES INTERFACE_LINK_LIBRARIES cross_vorbis)
  target_link_libraries(vorbis_decoding INTERFACE cross_vorbisfile)
  target_link_libraries(vorbis_encoding INTERFACE cross_vorbisenc)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile vorbis ogg)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
  target_link_libraries(vorbis_decoding INTERFACE PkgConfig::VORBISFILE)
  target_link_libraries(vorbis_encoding INTERFACE PkgConfig::VORBISENC PkgConfig::VORBISFILE)
endif()
