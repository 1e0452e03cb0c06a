# The build's check that an include stays in its folder (cmake/IncludesStayInTheirFolder.cmake),
# on made-up folders: each include below is refused or let through, as the table says.
#   cmake -DCHECK=<the check script> -DWORK=<scratch folder> -P IncludesStayInTheirFolderTest.cmake
set(cases
    "refused|#include \"../runs/AcquireRun.h\""
    "refused|#include <../runs/AcquireRun.h>"
    "refused|  #  include \"./../runs/AcquireRun.h\""
    "refused|#include \"display/../runs/AcquireRun.h\""
    "refused|#include \"..\""
    "allowed|#include \"runs/AcquireRun.h\""
    "allowed|#include \"LiveFilter.h\""
    "allowed|#include <QString>"
    "allowed|#include \"display/Live..Filter.h\""
    "allowed|// #include \"../runs/AcquireRun.h\" is refused")
set(failures "")
set(n 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 expected)
    list(GET parts 1 line)
    math(EXPR n "${n} + 1")
    set(folder "${WORK}/case${n}/display")
    file(REMOVE_RECURSE "${WORK}/case${n}")
    file(WRITE "${folder}/Thing.cpp" "${line}\nint thing() { return 1; }\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DSTAMP=${WORK}/case${n}/stamp"
                            -P "${CHECK}"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        set(got allowed)
    else()
        set(got refused)
    endif()
    if(NOT got STREQUAL expected)
        string(APPEND failures "\n  ${line}: ${got}, should be ${expected}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "The include check judged wrongly:${failures}")
endif()
message(STATUS "${n} includes judged as they should be")
