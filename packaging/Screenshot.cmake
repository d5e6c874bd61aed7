# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DCLI=... -DSHOT=... -DGRID=... -DOUTPUT=... -P Screenshot.cmake
# A puzzle from a fixed seed, so a new picture shows the same grid.
execute_process(COMMAND ${CLI} generate --level 6 --seed 2024 --cv3 ${GRID} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CLI} solve ${GRID} OUTPUT_VARIABLE solution
  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${SHOT} ${GRID} ${solution} ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
