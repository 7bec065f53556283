# Configures a release build with sanitizer flags, as a user would add them,
# and checks that it is built without the training run.
file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DCMAKE_BUILD_TYPE=Release -DBRIMVEX_TESTS=OFF
          "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -g" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring failed:\n${output}${errors}")
endif()
if(NOT output MATCHES "without a training run")
  message(FATAL_ERROR "no word of the training run being left out:\n${output}")
endif()
file(GLOB_RECURSE instrumented ${WORK}/*brimvex_instrumented*)
if(instrumented)
  message(FATAL_ERROR "an instrumented copy is still set up: ${instrumented}")
endif()
file(REMOVE_RECURSE ${WORK})
