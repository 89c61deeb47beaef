# The layers point one way: app -> content -> game -> engine. The build enforces it instead of review:
# each layer's headers are reached through an include root of its own, a folder of links in the build tree
# that holds only that layer's folder, and a target is given only the roots of the layers below it. The
# repository root itself is never an include folder.
set(QUILLO_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include-roots)

# quillo_include_root(<name> <folder>...): the root <name>, holding a link to each source folder listed.
function(quillo_include_root name)
  foreach(rel IN LISTS ARGN)
    set(link ${QUILLO_INCLUDE_ROOTS}/${name}/${rel})
    set(target "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} target)
    endif()
    # Made again when the checkout moved.
    if(NOT target STREQUAL "${PROJECT_SOURCE_DIR}/${rel}")
      get_filename_component(parent ${link} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(REMOVE ${link})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${rel} ${link} SYMBOLIC)
    endif()
  endforeach()
endfunction()

quillo_include_root(engine engine)
quillo_include_root(game game)
quillo_include_root(content content)
quillo_include_root(app app)
quillo_include_root(tests-engine tests/engine)
quillo_include_root(tests-game tests/game)
quillo_include_root(tests-content tests/content tests/support)

# SDL, GL and Bullet sit partly in the compiler's own search path (<SDL2/SDL.h>, <GL/gl.h>,
# <bullet/...>), which no target can take away. Above the engine, every one of their headers is shadowed
# by one that stops the build and says where the code belongs.
set(QUILLO_ENGINE_ONLY_HEADERS ${CMAKE_BINARY_DIR}/engine-only-headers)
set(engineOnlyFolders SDL2 GL GLES2 GLES3 EGL epoxy bullet)
foreach(folder IN LISTS engineOnlyFolders)
  foreach(sysroot IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(IS_DIRECTORY ${sysroot}/${folder})
      file(GLOB_RECURSE headers RELATIVE ${sysroot} ${sysroot}/${folder}/*)
      foreach(header IN LISTS headers)
        file(CONFIGURE OUTPUT ${QUILLO_ENGINE_ONLY_HEADERS}/${header} CONTENT
          "#error \"${folder} is the engine's own: reach it through engine/ (platform, render, physics, audio)\"\n")
      endforeach()
    endif()
  endforeach()
endforeach()

# quillo_layer_checks(): ctest cases proving the roots hold (run against the real compile commands) and that
# the game's folders include each other without a cycle.
function(quillo_layer_checks)
  add_test(NAME Layers.WrongIncludesFailToCompile
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayerIncludes.cmake)
  # The game's folders use each other's headers in one direction only.
  add_test(NAME Layers.GameFoldersHaveNoIncludeCycle
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-include-cycles ${PROJECT_SOURCE_DIR}/game)
  # The same check on a two-folder cycle that only a source closes, so it cannot pass by seeing nothing.
  add_test(NAME Layers.IncludeCycleCheckFindsACycle
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-include-cycles ${PROJECT_SOURCE_DIR}/tests/layers/cycle/game)
  set_tests_properties(Layers.IncludeCycleCheckFindsACycle PROPERTIES
    PASS_REGULAR_EXPRESSION "include each other in a cycle.*track/Piece.cpp -> elements/Element.h")
  set_tests_properties(Layers.WrongIncludesFailToCompile Layers.GameFoldersHaveNoIncludeCycle
    Layers.IncludeCycleCheckFindsACycle PROPERTIES LABELS layers TIMEOUT 300)
  # Some twenty compiles: started early on a fresh build, it does not run on alone at the end.
  set_tests_properties(Layers.WrongIncludesFailToCompile PROPERTIES COST 10)
endfunction()
