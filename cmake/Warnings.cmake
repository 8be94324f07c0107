# Our own targets build with warnings as errors; third-party headers come in as system headers.
function(zeltor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()

# The rules and the control model also refuse silent narrowing: their integers are 16 bits on purpose.
function(zeltor_strict_warnings target)
    zeltor_warnings(${target})
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion -Wdouble-promotion)
endfunction()
