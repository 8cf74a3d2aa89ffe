# Fails when doxygen's warning log (LOG) is missing or holds anything.
if(NOT EXISTS "${LOG}")
  message(FATAL_ERROR "no doxygen log at ${LOG}: was the reference built?")
endif()
file(READ "${LOG}" warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "doxygen warned about the reference:\n${warnings}")
endif()
