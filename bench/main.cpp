// Measures the viewer's loading and drawing of large sweep files, prints the
// figures with each target met or missed, and ends with exit code 0 when
// every target is met. Run it on the offscreen platform:
//   QT_QPA_PLATFORM=offscreen orlivex_bench
#include "Benchmark.h"
#include "TApplication.h"

#include <algorithm>
#include <exception>
#include <iostream>

int main(int argc, char* argv[]) {
    TApplication::DisableScreenScaling();
    int programNameOnly = std::min(argc, 1);
    TApplication application(programNameOnly, argv);
    application.Initialize();
    try {
        Benchmark benchmark(std::cout);
        return benchmark.Run() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "orlivex_bench: " << error.what() << '\n';
        return 2;
    }
}
