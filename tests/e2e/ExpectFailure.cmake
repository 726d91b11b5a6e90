# Runs the game expecting exit status ${STATUS} and ${MATCH} in its error output.
execute_process(COMMAND ${GAME} --headless --data-dir ${WORK}/data ${ARGS}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
if(NOT rc EQUAL ${STATUS})
  message(FATAL_ERROR "expected status ${STATUS}, got ${rc}: ${err}")
endif()
if(NOT err MATCHES "${MATCH}")
  message(FATAL_ERROR "expected \"${MATCH}\" in: ${err}")
endif()
