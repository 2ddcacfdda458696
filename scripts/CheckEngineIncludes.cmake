# Refuses an include in the engine (ROOT, the platform/ folder) that climbs out with ".." or
# names an absolute path: the engine's include root shows only platform/, and these are the
# two ways around it.
#   cmake -DROOT=<folder> -P CheckEngineIncludes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckEngineIncludes.cmake: set ROOT to the folder to check")
endif()
file(GLOB_RECURSE files ${ROOT}/*.h ${ROOT}/*.cpp)
set(bad)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*[<\"]([^>\"]*)[>\"]")
      set(path ${CMAKE_MATCH_1})
      if(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
        file(RELATIVE_PATH shown ${ROOT}/.. ${file})
        list(APPEND bad "${shown}: #include \"${path}\"")
      endif()
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " listed)
  message(FATAL_ERROR "The engine includes only platform/, by its path from the source root "
                      "(\"platform/...\"):\n  ${listed}")
endif()
