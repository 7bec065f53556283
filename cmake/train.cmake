# The training run of a profile-guided release build: the instrumented
# program assembles a set of generated programs (every workload kind of the
# benchmark generator, with another seed than the benchmark's) and the
# examples; what it counts steers the optimisation of the real program.
#
#   cmake -DPROGRAM=... -DPYTHON=... -DSOURCE=... -DWORK=... -DDATA=... -DSTAMP=... -P train.cmake
foreach(name PROGRAM PYTHON SOURCE WORK DATA STAMP)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "train.cmake: ${name} is not set")
  endif()
endforeach()

# Counts of an earlier training run would add up with this one.
file(REMOVE_RECURSE "${DATA}" "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Runs a command in dir; any failure ends the build with what it printed.
function(run_in dir)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${dir}" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "training step failed (${status}) in ${dir}: ${ARGN}\n${output}")
  endif()
endfunction()

# kind, lines
set(workloads main 100000 numlabels 20000 macros 20000 defines 20000 includes 20000)
list(LENGTH workloads count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET workloads ${i} kind)
  list(GET workloads ${j} lines)
  set(dir "${WORK}/${kind}")
  run_in("${WORK}" "${PYTHON}" "${SOURCE}/bench/gen.py" --lines ${lines} --seed 7 --kind ${kind}
         --out "${dir}" --dialects brimvex,macro)
  run_in("${dir}" "${PROGRAM}" --nologo "--raw=${dir}/out.bin" brimvex.asm)
  if(EXISTS "${dir}/macro/main.asm")
    run_in("${dir}" "${PROGRAM}" --nologo "--raw=${dir}/macro.bin" macro/main.asm)
  endif()
endforeach()

file(GLOB examples "${SOURCE}/examples/*.asm")
foreach(example ${examples})
  # The Next example is written in the Z80N instructions of --zxnext.
  set(options)
  if(example MATCHES "/next\\.asm$")
    set(options --zxnext)
  endif()
  run_in("${WORK}" "${PROGRAM}" --nologo ${options} "${example}")
endforeach()

file(WRITE "${STAMP}" "trained\n")
