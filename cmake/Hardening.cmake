# The hardening flags Debian builds its packages with (dpkg-buildflags, hardening=+all), for all
# of our code: a stack protector, C library calls checked at run time where the optimiser knows
# the buffer sizes, and relocations resolved at start-up and then made read-only (relro, bind
# now). Position-independent executables are the compiler's default here.
add_compile_options(-fstack-protector-strong)
# The checked calls need the optimiser, and a definition given by the caller's flags stays.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
