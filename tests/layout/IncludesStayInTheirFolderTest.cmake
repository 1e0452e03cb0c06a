# The build's check that an include stays in its folder (cmake/IncludesStayInTheirFolder.cmake),
# on made-up folders: each include below, in a file of the kind named, is refused or let through,
# as the table says.
#   cmake -DCHECK=<the check script> -DWORK=<scratch folder> -P IncludesStayInTheirFolderTest.cmake
set(cases
    "refused|Thing.cpp|#include \"../runs/AcquireRun.h\""
    "refused|Thing.cpp|#include <../runs/AcquireRun.h>"
    "refused|Thing.cpp|  #  include \"./../runs/AcquireRun.h\""
    "refused|Thing.cpp|#include \"display/../runs/AcquireRun.h\""
    "refused|Thing.cpp|#include \"..\""
    "refused|Thing.h|#include \"../runs/AcquireRun.h\""
    "refused|Thing.inl|#include \"../runs/StartRules.h\""
    "refused|Thing.hpp|#include \"../runs/StartRules.h\""
    "refused|Thing.ipp|#include \"../runs/StartRules.h\""
    "allowed|Thing.cpp|#include \"runs/AcquireRun.h\""
    "allowed|Thing.cpp|#include \"LiveFilter.h\""
    "allowed|Thing.cpp|#include <QString>"
    "allowed|Thing.cpp|#include \"display/Live..Filter.h\""
    "allowed|Thing.cpp|// #include \"../runs/AcquireRun.h\" is refused"
    "allowed|Thing.inl|#include \"display/ReviewDrawing.h\"")
set(failures "")
set(n 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 expected)
    list(GET parts 1 name)
    list(GET parts 2 line)
    math(EXPR n "${n} + 1")
    set(folder "${WORK}/case${n}/display")
    file(REMOVE_RECURSE "${WORK}/case${n}")
    file(WRITE "${folder}/${name}" "${line}\nint thing() { return 1; }\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" "-DFOLDER=${folder}" "-DSTAMP=${WORK}/case${n}/stamp"
                            -P "${CHECK}"
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    if(result EQUAL 0)
        set(got allowed)
    else()
        set(got refused)
    endif()
    if(NOT got STREQUAL expected)
        string(APPEND failures "\n  ${name}: ${line}: ${got}, should be ${expected}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "The include check judged wrongly:${failures}")
endif()
message(STATUS "${n} includes judged as they should be")
