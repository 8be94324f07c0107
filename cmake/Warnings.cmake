# Our own targets build with these warnings; third-party headers come in as system headers. As
# errors with ZELTOR_WERROR, which CI and the sanitizer build set: off by default, so that a
# packager's newer compiler with a new warning still builds the game.
option(ZELTOR_WERROR "Treat warnings in Zeltor's own code as errors" OFF)

function(zeltor_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(ZELTOR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# The rules and the control model also refuse silent narrowing: their integers are 16 bits on purpose.
function(zeltor_strict_warnings target)
    zeltor_warnings(${target})
    target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion -Wdouble-promotion)
endfunction()
