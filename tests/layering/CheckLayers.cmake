# Plants one include of each forbidden kind in a tiny tree and expects scripts/check-layers.sh
# to name every one of them, and to pass the same tree without them.
# -DSCRIPT=<check script> -DWORK=<scratch folder>
file(REMOVE_RECURSE ${WORK})
function(put path text)
  file(WRITE ${WORK}/${path} "${text}\n")
endfunction()

# Allowed: a module on core and below, a back end in its module, the game on the platform.
put(src/platform/render/Ok.cpp "#include \"platform/input/Input.h\"\n#include <epoxy/gl.h>")
put(src/platform/nav/Ok.cpp "#include \"platform/nav/internal/NavMeshInternals.h\"")
put(src/progression/Ok.cpp "#include \"platform/physics/Physics.h\"\n#include <vector>")
put(bench/bench_x.cpp "#include <btBulletDynamicsCommon.h>")
put(tests/nav/NavOk.cpp "#include \"Recast.h\"")
execute_process(COMMAND bash ${SCRIPT} ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a clean tree fails (status ${status}):\n${out}")
endif()

put(src/progression/Bad.cpp "#include <btBulletDynamicsCommon.h>")
put(src/platform/audio/Bad.cpp "#  include <sqlite3.h>")
put(src/platform/physics/Bad.h "#include \"progression/Stages.h\"")
put(src/platform/input/Bad.cpp "#include \"platform/render/Camera.h\"")
put(src/ui/Bad.cpp "#include \"platform/nav/internal/NavMeshInternals.h\"")
execute_process(COMMAND bash ${SCRIPT} ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "planted violations pass (status ${status}):\n${out}")
endif()
foreach(expected
    "src/progression/Bad.cpp:1: <btBulletDynamicsCommon.h> is a back end of platform/physics"
    "src/platform/audio/Bad.cpp:1: <sqlite3.h> is a back end of platform/storage"
    "src/platform/physics/Bad.h:1: \"progression/Stages.h\" is game or app code"
    "src/platform/input/Bad.cpp:1: platform/input may not include platform/render"
    "src/ui/Bad.cpp:1: \"platform/nav/internal/NavMeshInternals.h\" is internal to platform/nav"
    "layering: 5 include")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${out}")
  endif()
endforeach()
