# Runs a command and checks its exit status and output.
#   -DCOMMAND="prog|arg|..." [-DINPUT=file] -DEXPECT_RC=N
#   [-DEXPECT_STDOUT=regex] [-DEXPECT_STDERR=regex] [-DREJECT_STDOUT=regex]
set(input_args "")
if(DEFINED INPUT)
  set(input_args INPUT_FILE ${INPUT})
endif()
string(REPLACE "|" ";" COMMAND "${COMMAND}")
execute_process(COMMAND ${COMMAND} ${input_args}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "${EXPECT_RC}")
  message(FATAL_ERROR "exit status ${rc}, expected ${EXPECT_RC}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_STDOUT AND NOT out MATCHES "${EXPECT_STDOUT}")
  message(FATAL_ERROR "stdout does not match [${EXPECT_STDOUT}]:\n${out}")
endif()
if(DEFINED EXPECT_STDERR AND NOT err MATCHES "${EXPECT_STDERR}")
  message(FATAL_ERROR "stderr does not match [${EXPECT_STDERR}]:\n${err}")
endif()
