# cmake -DFROM=<folder> -DTO=<folder> -P CopyMissingFiles.cmake
# Copies every file of FROM into TO that TO does not hold yet, so files the user changed there (a script
# list with scripts of their own) survive the next build.
file(GLOB files RELATIVE "${FROM}" "${FROM}/*")
file(MAKE_DIRECTORY "${TO}")
foreach(name IN LISTS files)
  if(NOT EXISTS "${TO}/${name}")
    file(COPY "${FROM}/${name}" DESTINATION "${TO}")
  endif()
endforeach()
