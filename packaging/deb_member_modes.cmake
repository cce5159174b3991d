# Run by cpack after it packed: CMake's DEB generator gives the package's
# three ar members (debian-binary and the two tarballs) the modes of the files
# it wrote them from, which follow the umask cpack ran under. They become
# 0644, as dpkg-deb writes them, so that the package is the same under any
# umask.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" package_size)
  # After the 8-byte "!<arch>\n", each member is a 60-byte header (the mode
  # is 8 octal digits at 40, the size 10 decimal ones at 48) and its data,
  # padded to an even length.
  set(header_offset 8)
  while(header_offset LESS package_size)
    file(READ "${package}" header OFFSET ${header_offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode_offset "${header_offset} + 40")
    execute_process(
      COMMAND sh -c "printf '100644  ' | dd of=\"$0\" bs=1 seek=\"$1\" conv=notrunc status=none"
              "${package}" ${mode_offset}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "Could not set the mode of an ar member of ${package}")
    endif()
    math(EXPR header_offset "${header_offset} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
