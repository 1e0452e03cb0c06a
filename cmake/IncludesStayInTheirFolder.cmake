# Fails when a file of a src/ folder includes a path that climbs out of its folder
# (#include "../runs/AcquireRun.h"): such an include would reach past the folder's include root,
# where only the folders below it in the layer order are visible. Every file of the folder is read,
# whatever its kind (.cpp, .h, .inl, ...): any of them can be compiled or included. Run by the
# build for each folder:
#   cmake -DFOLDER=<src/folder> -DSTAMP=<stamp file> -P IncludesStayInTheirFolder.cmake
file(GLOB files LIST_DIRECTORIES false "${FOLDER}/*")
set(broken "")
foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">]")
            set(path "${CMAKE_MATCH_1}")
            if(path MATCHES "(^|/)\\.\\.(/|$)")
                string(APPEND broken "\n  ${file}: #include \"${path}\"")
            endif()
        endif()
    endforeach()
endforeach()
if(broken)
    message(FATAL_ERROR "An include names a file of another folder from src/ "
        "(#include \"link/ScanDecoder.h\"), never by climbing out of its own folder:${broken}")
endif()
file(TOUCH "${STAMP}")
