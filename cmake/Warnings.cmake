# zorvane_warnings(target): the project's warning level, kept clean on GCC, Clang and MinGW.
function(zorvane_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
        -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference -Wformat=2 -Wcast-qual)
endfunction()
