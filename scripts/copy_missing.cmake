# Copies the default files into TARGET, each only where it does not exist yet.
foreach(name Zarn.ini Zarn.txt TX.txt Zarn_Prof.txt)
  if(EXISTS "${SOURCE}/${name}" AND NOT EXISTS "${TARGET}/${name}")
    file(COPY "${SOURCE}/${name}" DESTINATION "${TARGET}")
  endif()
endforeach()
