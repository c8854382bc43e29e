// fakecall: the pretend video call on the desktop. See --help.
#include <iostream>
#include <string>
#include <vector>

#include "app.h"
#include "camera_choice.h"
#include "data_folders.h"
#include "options.h"
#include "version.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    fakecall::Options options;
    try {
        options = fakecall::parseOptions(args);
    } catch (const fakecall::OptionError& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitUsage;
    }
    if (options.help) {
        std::cout << fakecall::helpText();
        return fakecall::kExitOk;
    }
    if (options.version) {
        std::cout << "fakecall " << fakecall::kVersion << '\n';
        return fakecall::kExitOk;
    }
    if (options.listCameras) {
        fakecall::listCameras(std::cout);
        return fakecall::kExitOk;
    }
    try {
        fakecall::findDataFolders(options, fakecall::dataRoot(fakecall::programDir()));
    } catch (const fakecall::OptionError& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "fakecall: " << e.what() << '\n';
        return fakecall::kExitFailed;
    }
    return fakecall::runApp(options, std::cerr);
}
