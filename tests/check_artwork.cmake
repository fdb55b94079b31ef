# Fails unless the artwork generator, run on the built modules, reproduces every committed bitmap
# (hand-drawn ones, which it leaves alone, pass as they are): the art stays in step with the
# modules' records and tables.
#   -DARTGEN=... -DRESOURCES=... -DMODULES=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(COPY ${RESOURCES}/ DESTINATION ${WORK})
execute_process(COMMAND ${ARTGEN} --resources ${WORK} --modules ${MODULES}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "artgen failed:\n${out}${err}")
endif()
file(GLOB_RECURSE committed RELATIVE ${RESOURCES} ${RESOURCES}/*.bmp)
foreach(bitmap IN LISTS committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${RESOURCES}/${bitmap} ${WORK}/${bitmap}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "resources/${bitmap} differs from what artgen draws now: run "
                        "`cmake --build BUILD --target artwork` and commit the result")
  endif()
endforeach()
