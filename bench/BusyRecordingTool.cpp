// Writes the busy recording of bench/BusyRecording.h, of MINUTES (default 1), on standard output.
#include "BusyRecording.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::stoi(argv[1]) : 1;
    std::cout << zeltor::bench::busyRecording(minutes);
    return 0;
}
