# Lists the compile commands of a build, one a line: the folder, a tab, the command. For
# scripts/clang-check.sh, which needs no JSON reader but CMake's own.
#   cmake -DDATABASE=build/compile_commands.json -DOUT=list.txt -P cmake/CompileCommands.cmake
file(READ "${DATABASE}" json)
string(JSON count LENGTH "${json}")
set(lines "")
if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON folder GET "${json}" ${i} directory)
        string(JSON command GET "${json}" ${i} command)
        string(APPEND lines "${folder}\t${command}\n")
    endforeach()
endif()
file(WRITE "${OUT}" "${lines}")
