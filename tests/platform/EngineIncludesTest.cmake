# The engine cannot include game code. Compiles small probes with the engine's include flags and
# with the game's: a game header builds for the game and not for the engine, an engine header
# builds for both, and the engine's include check refuses a file that climbs out of platform/
# with "..".
#   cmake -DCXX=<compiler> -DENGINE_INCLUDES=<a|b> -DGAME_INCLUDES=<a|b> -DSOURCE=<root>
#         -DGAME_DIRS=<a|b> -DCHECK=<CheckEngineIncludes.cmake> -DWORK=<folder> -P EngineIncludesTest.cmake
foreach(var CXX ENGINE_INCLUDES GAME_INCLUDES SOURCE GAME_DIRS CHECK WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EngineIncludesTest.cmake: ${var} is not set")
  endif()
endforeach()
string(REPLACE "|" ";" ENGINE_INCLUDES "${ENGINE_INCLUDES}")
string(REPLACE "|" ";" GAME_INCLUDES "${GAME_INCLUDES}")
string(REPLACE "|" ";" GAME_DIRS "${GAME_DIRS}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# A game header that exists today, whatever the game's folders hold.
set(game_header)
foreach(dir ${GAME_DIRS})
  file(GLOB headers RELATIVE ${SOURCE} ${SOURCE}/${dir}/*.h)
  if(headers)
    list(SORT headers)
    list(GET headers 0 game_header)
    break()
  endif()
endforeach()
if(NOT game_header)
  message(FATAL_ERROR "no game header found to probe with")
endif()

set(failures)
function(probe name header includes expect)
  set(file ${WORK}/${name}.cpp)
  file(WRITE ${file} "#include \"${header}\"\nint main() { return 0; }\n")
  set(flags)
  foreach(dir ${includes})
    list(APPEND flags -I${dir})
  endforeach()
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${flags} ${file}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "builds" AND NOT rc EQUAL 0)
    list(APPEND failures "${name}: ${header} should build but does not:\n${out}")
  elseif(expect STREQUAL "fails" AND rc EQUAL 0)
    list(APPEND failures "${name}: ${header} should not build but does")
  elseif(expect STREQUAL "fails" AND NOT out MATCHES "${header}")
    list(APPEND failures "${name}: ${header} failed for another reason:\n${out}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

probe(engine_header_in_engine platform/World.h "${ENGINE_INCLUDES}" builds)
probe(engine_header_in_game platform/World.h "${GAME_INCLUDES}" builds)
probe(game_header_in_game ${game_header} "${GAME_INCLUDES}" builds)
probe(game_header_in_engine ${game_header} "${ENGINE_INCLUDES}" fails)

# The way around the include root: a path relative to the file, out of platform/.
file(MAKE_DIRECTORY ${WORK}/tree/platform/ui)
file(WRITE ${WORK}/tree/platform/ui/Climbs.cpp "#include \"../../${game_header}\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/tree/platform -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0 OR NOT out MATCHES "platform/ui/Climbs.cpp")
  list(APPEND failures "the include check let a \"../../${game_header}\" through:\n${out}")
endif()
file(WRITE ${WORK}/tree/platform/ui/Climbs.cpp "#include \"platform/ui/Button.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/tree/platform -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  list(APPEND failures "the include check refused a plain engine include:\n${out}")
endif()

if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "${listed}")
endif()
message(STATUS "the engine refuses ${game_header} and climbing out of platform/")
