# cmake -D BINARY=... -D COMPILER=... -P CheckHardening.cmake
#
# The program as this build links it carries the distribution's hardening.

cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/InstalledTree.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/Hardening.cmake")

check_hardened_binary(built "${BINARY}" "${COMPILER}")
report_failures()
