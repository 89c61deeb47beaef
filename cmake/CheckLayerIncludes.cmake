# Compiles one-line probes with the exact commands the build uses for each layer (taken from
# compile_commands.json) and expects each wrong include to stop the compiler with the expected error;
# the allowed ones must compile, so a probe cannot pass by failing for an unrelated reason.
# Run: cmake -DBUILD_DIR=<build> -P CheckLayerIncludes.cmake

# layer | include line | "ok" or the text the compiler's error must contain
set(cases
  "engine|#include \"engine/core/Log.h\"|ok"
  "engine|#include \"game/core/GameDatas.h\"|game/core/GameDatas.h"
  "game|#include \"engine/core/Log.h\"|ok"
  "game|#include \"content/GameContent.h\"|content/GameContent.h"
  "game|#include \"app/CommandLine.h\"|app/CommandLine.h"
  "game|#include <SDL.h>|SDL.h"
  "game|#include <SDL2/SDL.h>|SDL2 is the engine's own"
  "game|#include <GL/gl.h>|GL is the engine's own"
  "game|#include <epoxy/gl.h>|epoxy is the engine's own"
  "game|#include <btBulletDynamicsCommon.h>|btBulletDynamicsCommon.h"
  "game|#include <bullet/btBulletDynamicsCommon.h>|bullet is the engine's own"
  "content|#include \"game/core/GameDatas.h\"|ok"
  "content|#include \"app/CommandLine.h\"|app/CommandLine.h"
  "content|#include <SDL2/SDL_mixer.h>|SDL2 is the engine's own"
  "app|#include \"content/GameContent.h\"|ok"
  "app|#include <SDL.h>|SDL.h"
  "game-tests|#include \"tests/game/track/TrackFixture.h\"|ok"
  "game-tests|#include \"tests/support/GameHarness.h\"|tests/support/GameHarness.h"
  "game-tests|#include \"content/GameContent.h\"|content/GameContent.h"
  "engine-tests|#include \"game/core/GameDatas.h\"|game/core/GameDatas.h"
  "engine-tests|#include \"tests/game/track/TrackFixture.h\"|tests/game/track/TrackFixture.h"
  "content-tests|#include \"tests/support/GameHarness.h\"|ok")

# Where each layer's objects go: any one of its compile commands stands for all of them.
set(layer_engine "engine/CMakeFiles/engine.dir/")
set(layer_game "game/CMakeFiles/game.dir/")
set(layer_content "content/CMakeFiles/content.dir/")
set(layer_app "app/CMakeFiles/quillo.dir/")
set(layer_engine-tests "tests/CMakeFiles/engine_tests.dir/")
set(layer_game-tests "tests/CMakeFiles/game_tests.dir/")
set(layer_content-tests "tests/CMakeFiles/content_tests.dir/")

file(READ ${BUILD_DIR}/compile_commands.json db)
string(JSON count LENGTH "${db}")
math(EXPR last "${count} - 1")
set(probes ${BUILD_DIR}/layer-probes)
file(MAKE_DIRECTORY ${probes})

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 layer)
  list(GET fields 1 line)
  list(GET fields 2 expect)
  if(NOT DEFINED command_${layer})
    foreach(i RANGE ${last})
      string(JSON command GET "${db}" ${i} command)
      if(command MATCHES " -o [^ ]*${layer_${layer}}[^ ]*\\.o ")
        set(command_${layer} "${command}")
        string(JSON dir_${layer} GET "${db}" ${i} directory)
        string(JSON file_${layer} GET "${db}" ${i} file)
        break()
      endif()
    endforeach()
    if(NOT DEFINED command_${layer})
      message(FATAL_ERROR "no compile command for the ${layer} layer in ${BUILD_DIR}/compile_commands.json")
    endif()
  endif()
  math(EXPR index "${index} + 1")
  set(probe ${probes}/probe${index}.cpp)
  file(WRITE ${probe} "${line}\n")
  # The layer's own command, with the probe for its source and no object written.
  separate_arguments(args UNIX_COMMAND "${command_${layer}}")
  list(FILTER args EXCLUDE REGEX "ccache$")
  set(cmd)
  set(skip OFF)
  foreach(arg IN LISTS args)
    if(skip)
      set(skip OFF)
    elseif(arg STREQUAL "-o" OR arg STREQUAL "-MF" OR arg STREQUAL "-MT" OR arg STREQUAL "-MQ")
      set(skip ON)
    elseif(arg STREQUAL "-c" OR arg STREQUAL "-MD" OR arg STREQUAL "${file_${layer}}")
    else()
      list(APPEND cmd "${arg}")
    endif()
  endforeach()
  execute_process(COMMAND ${cmd} -fsyntax-only ${probe} WORKING_DIRECTORY ${dir_${layer}}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "ok")
    if(rc EQUAL 0)
      message(STATUS "ok    ${layer}: ${line} compiles")
    else()
      message(STATUS "FAIL  ${layer}: ${line} should compile:\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${out}" "${expect}" at)
    if(NOT rc EQUAL 0 AND at GREATER -1)
      string(REGEX MATCH "[^\n]*error[^\n]*" first "${out}")
      message(STATUS "ok    ${layer}: ${line} is refused: ${first}")
    else()
      message(STATUS "FAIL  ${layer}: ${line} should stop with \"${expect}\" (exit ${rc}):\n${out}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include probe(s) did not behave as their layer requires")
endif()
