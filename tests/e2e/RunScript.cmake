# Runs one e2e script. Its first line may say "# args: --scene X --mode vr" to pass options.
# Lines "# log: REGEX" list game log lines that must appear in that order (other lines may
# come between them); each pattern must match a whole line of the game's output, and
# @DATA@ in it stands for the run's data folder.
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
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${SCRIPT} ended with status ${rc}")
endif()

file(STRINGS ${SCRIPT} order REGEX "^# log: ")
# @DATA@ in a pattern stands for the data folder this run was given, matched literally.
string(REGEX REPLACE "([][+.*()^$?|\\\\{}])" "\\\\\\1" data_pattern "${WORK}/data")
string(REPLACE ";" "," out "${out}")
string(REPLACE "\n" ";" lines "${out}")
list(LENGTH lines count)
set(at 0)
foreach(entry IN LISTS order)
  string(REGEX REPLACE "^# log: " "" pattern "${entry}")
  string(REPLACE "@DATA@" "${data_pattern}" pattern "${pattern}")
  set(found FALSE)
  while(at LESS count)
    list(GET lines ${at} text)
    math(EXPR at "${at} + 1")
    if(text MATCHES "^${pattern}$")
      set(found TRUE)
      break()
    endif()
  endwhile()
  if(NOT found)
    message(FATAL_ERROR "${SCRIPT}: no log line \"${pattern}\" after the ones before it")
  endif()
endforeach()
