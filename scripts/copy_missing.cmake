# Copies the default files NAMES (separated by commas) from SOURCE into TARGET,
# each only where it does not exist yet.
string(REPLACE "," ";" names "${NAMES}")
foreach(name ${names})
  if(NOT EXISTS "${TARGET}/${name}")
    file(COPY "${SOURCE}/${name}" DESTINATION "${TARGET}")
  endif()
endforeach()
