#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "engine/core/reflect.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    tw::CommandLineResult parsed = tw::parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "tumbleward: " << parsed.error << "\n" << tw::usageText();
        return 2;
    }
    const tw::CommandLine& options = *parsed.options;
    if (options.help) {
        std::cout << tw::usageText();
        return 0;
    }
    if (options.dumpSchema) {
        std::cout << tw::describeTypes();
        return 0;
    }
    if (options.checkAssets) return tw::checkAssets(std::cout, std::cerr);
    if (options.headless) return tw::runHeadless(options, std::cerr);
    return tw::runWindow(options);
}
