# Runs one e2e script. Its first line may say "# args: --scene X --mode vr" to pass options.
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(args "")
if(first MATCHES "^# args: (.*)$")
  # @E2E@ stands for this folder, for scenes kept beside the scripts.
  string(REPLACE "@E2E@" "${CMAKE_CURRENT_LIST_DIR}" line "${CMAKE_MATCH_1}")
  separate_arguments(args UNIX_COMMAND "${line}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data --script ${SCRIPT} ${args}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with status ${rc}")
endif()
